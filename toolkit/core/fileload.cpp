// SPDX-License-Identifier: MIT
#include "toolkit/core/fileload.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/filereader.h"
#include "toolkit/core/nativename.h"

// C++
#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Few and large reads: the kernel copies straight from its cache into the image.
constexpr qint64 ReadPiece = qint64(1) << 30;
// A savegame of 32 MiB and more is read in stretches of 16 MiB or more, up to four at once;
// each starts on a 2 MiB boundary, so that no huge page is filled by two threads.
constexpr qint64 MaxReadThreads = 4;
constexpr qint64 MinStretch = qint64(16) << 20;
constexpr qint64 StretchAlign = qint64(2) << 20;
// What a file that reported its size is read with at its end, to see whether it grew.
constexpr qint64 ProbeSize = 4096;
constexpr qint64 GrowthStep = qint64(1) << 20;

[[noreturn]] void throwOutOfMemory(const QString &path, qint64 size)
{
    throw TOutOfMemoryError(TFileFault{TFileFault::TKind::NoMemory, path, QString(), size});
}

// One stretch of the file read into its place in the image.
struct TStretch
{
    qint64 offset = 0;
    qint64 length = 0;
    qint64 delivered = 0; // stops short at the end of the file
    std::exception_ptr error;
};

void readStretch(const TFileReader &file, char *image, TStretch &stretch)
{
    try {
        while (stretch.delivered < stretch.length) {
            const qint64 wanted = std::min(stretch.length - stretch.delivered, ReadPiece);
            const qint64 at = stretch.offset + stretch.delivered;
            const qint64 delivered = file.readSome(at, image + at, wanted);
            if (delivered == 0)
                return;
            stretch.delivered += delivered;
        }
    } catch (...) {
        stretch.error = std::current_exception();
    }
}

// Reads the first size bytes of the file into the image, a large file in a few threads at
// once: filling fresh memory is bound by the page faults, and those of several threads are
// served side by side. The threads end before this returns. Returns the bytes read, which stop
// at the first stretch that came back short: the file ended there while it was read.
qint64 readExpected(const TFileReader &file, char *image, qint64 size)
{
    // Asked only for a large file: the count of processors is read from a file each time.
    const qint64 threads = size < 2 * MinStretch
                               ? 1
                               : std::clamp<qint64>(std::thread::hardware_concurrency(), 1,
                                                    std::min(MaxReadThreads, size / MinStretch));
    const qint64 length = (size / threads + StretchAlign - 1) / StretchAlign * StretchAlign;
    std::vector<TStretch> stretches;
    for (qint64 offset = 0; offset < size; offset += length)
        stretches.push_back({offset, std::min(length, size - offset), 0, nullptr});

    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        try {
            helpers.emplace_back(readStretch, std::cref(file), image, std::ref(stretches[i]));
        } catch (const std::system_error &) {
            break; // no thread to be had: the rest is read here
        }
    }
    if (!stretches.empty())
        readStretch(file, image, stretches.front());
    for (std::thread &helper : helpers)
        helper.join();
    for (std::size_t i = 1 + helpers.size(); i < stretches.size(); ++i)
        readStretch(file, image, stretches[i]);

    qint64 delivered = 0;
    for (const TStretch &stretch : stretches) {
        if (stretch.error)
            std::rethrow_exception(stretch.error);
        delivered += stretch.delivered;
        if (stretch.delivered < stretch.length)
            break;
    }
    return delivered;
}

// Appends bytes that lie past the capacity, growing the buffer for the pieces still to come.
void appendGrown(TImageBuffer &image, const char *bytes, qint64 count, qint64 maxSize,
                 const TFileReader &file)
{
    const qint64 size = image.size() + count;
    if (size > maxSize)
        file.throwTooLarge(maxSize);
    const qint64 capacity =
        std::min(maxSize, std::max(size + GrowthStep, image.capacity() + image.capacity() / 2));
    if (!image.reserve(capacity))
        throwOutOfMemory(file.path(), size);
    std::memcpy(image.data() + image.size(), bytes, std::size_t(count));
    image.setSize(size);
}

// Reads the file into a buffer sized for the bytes it reported, then on to its end: a file
// that turns out longer (it grows while it is read, or reports no size, as some system files
// do) goes on into a growing buffer, up to maxSize.
void readToEnd(const TFileReader &file, TImageBuffer &image, qint64 maxSize)
{
    image.setSize(readExpected(file, image.data(), image.capacity()));
    for (;;) {
        const qint64 room = image.capacity() - image.size();
        if (room > 0) {
            const qint64 delivered =
                file.readSome(image.size(), image.data() + image.size(), std::min(room, ReadPiece));
            if (delivered == 0)
                return;
            image.setSize(image.size() + delivered);
            continue;
        }
        char probe[ProbeSize];
        const qint64 delivered = file.readSome(image.size(), probe, ProbeSize);
        if (delivered == 0)
            return;
        appendGrown(image, probe, delivered, maxSize, file);
    }
}

} // namespace

TLoadTestHooks &loadTestHooks()
{
    static TLoadTestHooks hooks;
    return hooks;
}

TImageBuffer loadFile(const QString &path, qint64 maxSize, TLoadedFile *loaded)
{
    TFileReader file;
    file.open(path, maxSize);
    if (file.size() >= MinStretch)
        file.adviseSequential();

    TImageBuffer image;
    if (!image.reserve(file.size()))
        throwOutOfMemory(path, file.size());
    if (loadTestHooks().beforeReading)
        loadTestHooks().beforeReading();
    readToEnd(file, image, maxSize);
    // Another program wrote, truncated or replaced the contents while they were read.
    if (file.reportsTrueSize() && image.size() != file.size())
        file.throwChanged();
    file.checkUnchanged();
    if (loaded)
        *loaded = file.loadedFile();
    return image;
}
