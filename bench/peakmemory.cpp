// SPDX-License-Identifier: MIT
// Runs a command and prints its peak resident memory in KiB. A program started from the
// benchmark's Python would be charged with Python's own memory, which its child shares until it
// runs the command; started from this small program it is charged with its own.
// C++
#include <cstdio>
// POSIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: peakmemory COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
