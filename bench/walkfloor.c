/* SPDX-License-Identifier: MIT */
/* The floor of an inspect of many savegames: what any program linked to Qt Core must spend to
 * read the bytes the walk needs. It starts as such a program starts (Qt Core loaded, asked for
 * one thing so that the link is kept), then opens each file, reads its first bytes with one
 * pread and closes it: 4 KiB, where a savegame's walk ends within its first page, or with
 * -b BYTES as many as the walk of the savegames named needs at most (a screenshot in front of
 * the name list takes it some 150 kB into the file).
 *
 *     walkfloor [-b BYTES] FILE... */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Qt Core's own C entry point. */
const char *qVersion(void);

int main(int argc, char *argv[])
{
    size_t bytes = 4096;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-b") == 0) {
        bytes = strtoul(argv[2], NULL, 10);
        first = 3;
    }
    char *buffer = aligned_alloc(4096, (bytes + 4095) / 4096 * 4096);
    if (qVersion() == NULL || buffer == NULL || bytes == 0)
        return 1;
    int status = 0;
    for (int i = first; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0 || pread(fd, buffer, bytes, 0) < 0) {
            perror(argv[i]);
            status = 1;
        }
        if (fd >= 0)
            close(fd);
    }
    return status;
}
