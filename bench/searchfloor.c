/* SPDX-License-Identifier: MIT */
/* The floor of a search through a whole file: 256 KiB preads into a page-aligned buffer, each
 * piece scanned by memchr for one byte (-c, 'O' unless given), on as many threads as the process
 * may use processors (or as -t gives), each thread reading one stretch of the file in order. It
 * starts as a program linked to Qt Core starts. Exits 1 when the byte is not in the file, as
 * inspect does when the marker is not.
 *
 *     searchfloor [-t THREADS] [-c BYTE] FILE */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Qt Core's own C entry point. */
const char *qVersion(void);

enum
{
    Piece = 256 << 10
};

static int sought = 'O';

struct stretch
{
    int fd;
    off_t begin, end;
    int found, failed;
};

static void *searchStretch(void *argument)
{
    struct stretch *stretch = argument;
    char *buffer = aligned_alloc(4096, Piece);
    if (buffer == NULL) {
        stretch->failed = 1;
        return NULL;
    }
    for (off_t offset = stretch->begin; offset < stretch->end; offset += Piece) {
        const size_t length =
            (size_t)(stretch->end - offset < Piece ? stretch->end - offset : Piece);
        if (pread(stretch->fd, buffer, length, offset) != (ssize_t)length) {
            stretch->failed = 1;
            break;
        }
        if (memchr(buffer, sought, length) != NULL) {
            stretch->found = 1;
            break;
        }
    }
    free(buffer);
    return NULL;
}

int main(int argc, char *argv[])
{
    long threads = 0;
    for (int option; (option = getopt(argc, argv, "t:c:")) != -1;) {
        if (option == 't')
            threads = strtol(optarg, NULL, 10);
        else if (option == 'c')
            sought = (unsigned char)optarg[0];
        else
            return 2;
    }
    const int first = optind;
    if (argc != first + 1 || qVersion() == NULL) {
        fprintf(stderr, "Usage: searchfloor [-t THREADS] [-c BYTE] FILE\n");
        return 2;
    }
    if (threads <= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    const int fd = open(argv[first], O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0) {
        perror(argv[first]);
        return 2;
    }
    /* Stretches of whole pieces, so that every read but the last is a full piece. */
    const off_t pieces = (status.st_size + Piece - 1) / Piece;
    if (threads > pieces)
        threads = pieces > 0 ? pieces : 1;
    struct stretch *stretches = calloc((size_t)threads, sizeof *stretches);
    pthread_t *ids = calloc((size_t)threads, sizeof *ids);
    if (stretches == NULL || ids == NULL)
        return 2;
    for (long i = 0; i < threads; ++i) {
        stretches[i].fd = fd;
        stretches[i].begin = pieces * i / threads * Piece;
        stretches[i].end = pieces * (i + 1) / threads * Piece;
        if (stretches[i].end > status.st_size)
            stretches[i].end = status.st_size;
    }
    for (long i = 1; i < threads; ++i)
        if (pthread_create(&ids[i], NULL, searchStretch, &stretches[i]) != 0)
            return 2;
    searchStretch(&stretches[0]);
    int found = stretches[0].found, failed = stretches[0].failed;
    for (long i = 1; i < threads; ++i) {
        pthread_join(ids[i], NULL);
        found |= stretches[i].found;
        failed |= stretches[i].failed;
    }
    close(fd);
    return failed ? 2 : found ? 0 : 1;
}
