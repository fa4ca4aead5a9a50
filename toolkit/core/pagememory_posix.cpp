// SPDX-License-Identifier: MIT
#include "toolkit/core/pagememory.h"

// C++
#include <cstdint>
// POSIX
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t HugePageSize = std::size_t(2) << 20;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

std::size_t systemPageSize()
{
    return std::size_t(sysconf(_SC_PAGESIZE));
}

// An anonymous mapping that starts on a huge-page boundary. Only whole, aligned 2 MiB ranges can
// become huge pages; the last partial one stays in small pages, so the memory used is the length
// rounded to 4 KiB, not to 2 MiB.
char *allocatePages(std::size_t length)
{
    const std::size_t reserved = length + HugePageSize;
    void *mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = roundUp(first, HugePageSize);
    const std::size_t head = start - first;
    const std::size_t tail = reserved - head - length;
    if (head > 0)
        munmap(mapped, head);
    if (tail > 0)
        munmap(reinterpret_cast<void *>(start + length), tail);
    // Only a hint: without huge pages the block works the same, a little slower to fill.
    madvise(reinterpret_cast<void *>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<char *>(start);
}

void freePages(char *block, std::size_t length)
{
    munmap(block, length);
}
