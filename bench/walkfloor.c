/* SPDX-License-Identifier: MIT */
/* The floor of an inspect of many savegames: what any program linked to Qt Core must spend to
 * read the bytes the walk needs. It starts as such a program starts (Qt Core loaded, asked for
 * one thing so that the link is kept), then opens each file, reads its first 4 KiB with one
 * pread and closes it. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

/* Qt Core's own C entry point. */
const char *qVersion(void);

int main(int argc, char *argv[])
{
    static char page[4096];
    int status = qVersion() == NULL ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0 || pread(fd, page, sizeof page, 0) < 0) {
            perror(argv[i]);
            status = 1;
        }
        if (fd >= 0)
            close(fd);
    }
    return status;
}
