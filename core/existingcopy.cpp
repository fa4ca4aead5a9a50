// SPDX-License-Identifier: MIT
#include "core/existingcopy.h"

#include "core/savegamesource.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/filereader.h"
#include "toolkit/core/linkrule.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QByteArray>
// C++
#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 ChunkSize = qint64(1) << 20;

// Throws TError where the copy or the savegame cannot be read, or either changed meanwhile.
bool sameAsRepair(const TFileReader &copy, TSavegameSource &savegame, qint64 address, quint8 byte)
{
    if (copy.size() != savegame.size())
        return false;
    QByteArray chunk(qsizetype(ChunkSize), Qt::Uninitialized);
    qint64 offset = 0;
    bool same = true;
    // Each piece of the savegame against the same stretch of the copy, in chunks.
    const auto compare = [&](const char *data, qint64 length) {
        for (qint64 done = 0; same && done < length;) {
            const qint64 wanted = std::min(ChunkSize, length - done);
            copy.readAt(offset, chunk.data(), wanted);
            const qint64 at = address - offset;
            if (at >= 0 && at < wanted) {
                same = quint8(chunk[qsizetype(at)]) == byte;
                chunk[qsizetype(at)] = data[done + at];
            }
            same = same && std::memcmp(chunk.constData(), data + done, std::size_t(wanted)) == 0;
            done += wanted;
            offset += wanted;
        }
        return same;
    };
    savegame.readWhole(compare);
    // A copy that grew after its size was taken holds more than the repair.
    char extra = 0;
    if (!same || copy.readSome(offset, &extra, 1) != 0)
        return false;
    copy.checkUnchanged();
    return true;
}

} // namespace

bool holdsRepair(const QString &path, TSavegameSource &savegame, qint64 address, quint8 byte)
{
    // Links are followed as the save follows them: another user's link in a shared folder
    // would let him decide, and later change, what counts as the repair.
    if (address < 0 || address >= savegame.size() || isDistrustedLink(path))
        return false;
    try {
        // Read as a savegame is: only a regular file is opened, since opening a device or a
        // named pipe may do something.
        TFileReader copy;
        copy.open(path, savegame.size());
        return sameAsRepair(copy, savegame, address, byte);
    } catch (const TError &) {
        return false;
    }
}

bool holdsRepair(const QString &path, TMemoryStream &image, qint64 address, quint8 byte)
{
    TImageSource source(image);
    return holdsRepair(path, source, address, byte);
}
