// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>
// C++
#include <cstddef>

// The bytes of the savegame image: one block that is not filled ahead of use, so that a load
// writes each byte once, straight from the file.
//
// A block of 2 MiB or more is a mapping of its own, aligned to 2 MiB and offered to the kernel
// for transparent huge pages: a load of a large savegame then takes one page fault per 2 MiB
// instead of one per 4 KiB, and the memory goes back to the system as soon as the image is
// emptied. Smaller blocks come from the heap, where many small savegames reuse the same memory.
class TImageBuffer
{
public:
    TImageBuffer() = default;
    TImageBuffer(const TImageBuffer &other); // throws std::bad_alloc
    TImageBuffer(TImageBuffer &&other) noexcept;
    TImageBuffer &operator=(TImageBuffer other) noexcept;
    ~TImageBuffer();

    char *data() { return FData; }
    // Never null, so that an empty image can be handed to memcpy and memchr.
    const char *data() const;
    qint64 size() const { return FSize; }
    qint64 capacity() const { return FCapacity; }

    // Makes room for at least capacity bytes and keeps the first size() of them. False when
    // the memory is short; the buffer is then as it was.
    [[nodiscard]] bool reserve(qint64 capacity);
    // Sets the size within the capacity. Bytes beyond the old size hold whatever was there.
    void setSize(qint64 size);

    void swap(TImageBuffer &other) noexcept;

private:
    bool allocate(qint64 capacity);

    char *FData = nullptr;
    qint64 FSize = 0;
    qint64 FCapacity = 0;
    std::size_t FMappedLength = 0; // the mapping's length; 0 for a block from the heap
};
