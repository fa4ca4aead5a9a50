/*
 * Decides whether a file already holds the image with one byte replaced. It opens the path once
 * and makes its checks on that descriptor, cheap ones first: kind, size, then content piece by
 * piece, so a path swapped midway cannot mix two files. The replaced byte is compared by itself
 * and then set back in the buffer, so that one memcmp covers the whole piece.
 */
#include "ui/existingcopy.h"

#include "toolkit/core/memorystream.h"

// Qt
#include <QByteArray>
#include <QFile>
// C++
#include <algorithm>
#include <cerrno>
#include <cstring>
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 PieceSize = 1 << 20;

class TDescriptor
{
public:
    explicit TDescriptor(int descriptor) : FDescriptor(descriptor) {}
    ~TDescriptor()
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;

    int get() const { return FDescriptor; }

private:
    int FDescriptor;
};

// Reads up to count bytes, fewer only at the end of the file; -1 on an error.
qint64 readPiece(int descriptor, char *buffer, qint64 count)
{
    qint64 done = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it goes on until
    // count or the end.
    while (done < count) {
        const ssize_t got = ::read(descriptor, buffer + done, size_t(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

TExistingCopy compareExistingCopy(const QString &path, const TMemoryStream &image, qint32 address,
                                  quint8 byte)
{
    // Without blocking: a named pipe swapped in meanwhile must not hold the window.
    const TDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // Any other failure, such as a denied permission, means that something may stand there.
    if (file.get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? TExistingCopy::None : TExistingCopy::Different;
    struct stat status
    {};
    if (::fstat(file.get(), &status) != 0)
        return TExistingCopy::Different;
    if (!S_ISREG(status.st_mode))
        return TExistingCopy::None;
    if (status.st_size != image.Size())
        return TExistingCopy::Different;

    QByteArray piece(PieceSize, Qt::Uninitialized);
    for (qint64 offset = 0; offset < image.Size(); offset += PieceSize) {
        const qint64 count = std::min<qint64>(PieceSize, image.Size() - offset);
        // A short piece means that the file shrank after its size was taken.
        if (readPiece(file.get(), piece.data(), count) != count)
            return TExistingCopy::Different;
        // Address 1048580 falls in the second piece, which starts at 1048576, and so is piece[4].
        if (address >= offset && address < offset + count) {
            if (quint8(piece[address - offset]) != byte)
                return TExistingCopy::Different;
            piece[address - offset] = image.Memory()[address];
        }
        if (std::memcmp(piece.constData(), image.Memory() + offset, size_t(count)) != 0)
            return TExistingCopy::Different;
    }
    // A file that grew meanwhile is not the copy.
    char more = 0;
    // 0 is the end of the file; 1 is an extra byte and -1 a read error.
    return readPiece(file.get(), &more, 1) == 0 ? TExistingCopy::Same : TExistingCopy::Different;
}
