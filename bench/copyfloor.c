/* SPDX-License-Identifier: MIT */
/* The floor of a fix: a durable copy of each file, as a careful save makes it. For each pair it
 * reads the source in 256 KiB pieces into a new temporary file beside the copy, starting the
 * write-back of every 8 MiB written, flushes its data and closes it, gives it the copy's name
 * only where the name is free and flushes the folder. It starts as a program linked to Qt Core
 * starts.
 *
 *     copyfloor SOURCE COPY [SOURCE COPY...] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Qt Core's own C entry point. */
const char *qVersion(void);

enum
{
    Piece = 256 << 10,
    WriteBehind = 8 << 20
};

static int copyOne(const char *source, const char *copy, char *buffer)
{
    char temporary[4096], folder[4096];
    if (snprintf(temporary, sizeof temporary, "%s.floor-XXXXXX", copy) >= (int)sizeof temporary)
        return -1;
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    const int out = mkostemp(temporary, O_CLOEXEC);
    int failed = in < 0 || out < 0;
    for (off_t offset = 0; !failed;) {
        const ssize_t count = pread(in, buffer, Piece, offset);
        if (count <= 0) {
            failed = count < 0;
            break;
        }
        failed = write(out, buffer, (size_t)count) != count;
        if (offset / WriteBehind != (offset + count) / WriteBehind)
            sync_file_range(out, (offset + count) / WriteBehind * WriteBehind - WriteBehind,
                            WriteBehind, SYNC_FILE_RANGE_WRITE);
        offset += count;
    }
    failed = failed || fdatasync(out) != 0;
    if (out >= 0)
        failed = close(out) != 0 || failed;
    if (in >= 0)
        close(in);
    failed = failed || renameat2(AT_FDCWD, temporary, AT_FDCWD, copy, RENAME_NOREPLACE) != 0;
    if (failed) {
        perror(copy);
        unlink(temporary);
        return -1;
    }
    strcpy(folder, copy);
    const int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    failed = dir < 0 || fsync(dir) != 0;
    if (dir >= 0)
        close(dir);
    return failed ? -1 : 0;
}

int main(int argc, char *argv[])
{
    if (argc < 3 || argc % 2 == 0 || qVersion() == NULL) {
        fprintf(stderr, "Usage: copyfloor SOURCE COPY [SOURCE COPY...]\n");
        return 2;
    }
    char *buffer = aligned_alloc(4096, Piece);
    if (buffer == NULL)
        return 2;
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2)
        if (copyOne(argv[i], argv[i + 1], buffer) != 0)
            status = 1;
    free(buffer);
    return status;
}
