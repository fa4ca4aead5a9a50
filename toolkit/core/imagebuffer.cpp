// SPDX-License-Identifier: MIT
#include "toolkit/core/imagebuffer.h"

#include "toolkit/core/pagememory.h"

// C++
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// A block this large is memory of its own from the system (pagememory.h).
constexpr std::size_t HugePageSize = std::size_t(2) << 20;

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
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
        freePages(FData, FMappedLength);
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
        const std::size_t length = std::size_t(roundUp(std::uintptr_t(capacity), systemPageSize()));
        FData = allocatePages(length);
        FMappedLength = FData ? length : 0;
    } else {
        FData = static_cast<char *>(std::malloc(std::size_t(capacity)));
    }
    if (!FData)
        return false;
    FCapacity = capacity;
    return true;
}
