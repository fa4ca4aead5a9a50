// SPDX-License-Identifier: MIT
#include "toolkit/core/imagebuffer.h"

// C++
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
// POSIX
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t HugePageSize = std::size_t(2) << 20;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

// An anonymous mapping of length bytes that starts on a huge-page boundary, or nullptr. Only
// whole, aligned 2 MiB ranges can become huge pages; the last partial one stays in small pages,
// so the memory used is the length rounded to 4 KiB, not to 2 MiB.
char *mapAligned(std::size_t length)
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

} // namespace

TImageBuffer::TImageBuffer(const TImageBuffer &other)
{
    if (other.FSize == 0)
        return;
    if (!allocate(other.FSize))
        throw std::bad_alloc();
    std::memcpy(FData, other.FData, std::size_t(other.FSize));
    FSize = other.FSize;
}

TImageBuffer::TImageBuffer(TImageBuffer &&other) noexcept
{
    swap(other);
}

TImageBuffer &TImageBuffer::operator=(TImageBuffer other) noexcept
{
    swap(other);
    return *this;
}

TImageBuffer::~TImageBuffer()
{
    if (FMappedLength > 0)
        munmap(FData, FMappedLength);
    else
        std::free(FData);
}

const char *TImageBuffer::data() const
{
    static const char empty = '\0';
    return FData ? FData : &empty;
}

bool TImageBuffer::reserve(qint64 capacity)
{
    if (capacity <= FCapacity)
        return true;
    TImageBuffer grown;
    if (!grown.allocate(capacity))
        return false;
    if (FSize > 0)
        std::memcpy(grown.FData, FData, std::size_t(FSize));
    grown.FSize = FSize;
    swap(grown);
    return true;
}

void TImageBuffer::setSize(qint64 size)
{
    Q_ASSERT(size >= 0 && size <= FCapacity);
    FSize = size;
}

void TImageBuffer::swap(TImageBuffer &other) noexcept
{
    std::swap(FData, other.FData);
    std::swap(FSize, other.FSize);
    std::swap(FCapacity, other.FCapacity);
    std::swap(FMappedLength, other.FMappedLength);
}

bool TImageBuffer::allocate(qint64 capacity)
{
    Q_ASSERT(!FData);
    if (std::size_t(capacity) >= HugePageSize) {
        const std::size_t length =
            roundUp(std::size_t(capacity), std::size_t(sysconf(_SC_PAGESIZE)));
        FData = mapAligned(length);
        FMappedLength = FData ? length : 0;
    } else {
        FData = static_cast<char *>(std::malloc(std::size_t(capacity)));
    }
    if (!FData)
        return false;
    FCapacity = capacity;
    return true;
}
