#include "toolkit/widgets/bitmapfile.h"

// Qt
#include <QList>
// C++
#include <optional>

namespace {

// No resource comes near this; it keeps every size below far inside 64-bit arithmetic.
constexpr qint64 MaxSide = 1 << 15;

constexpr qint64 BitmapFileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
constexpr quint32 UncompressedRgb = 0;

// Little-endian fields of a file held in memory; every read is checked by has() first.
class TFileBytes
{
public:
    explicit TFileBytes(const QByteArray &bytes) : FBytes(bytes) {}

    bool has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= FBytes.size() &&
               count <= FBytes.size() - offset;
    }
    quint8 u8(qint64 offset) const { return quint8(FBytes[offset]); }
    quint16 u16(qint64 offset) const { return quint16(u8(offset) | u8(offset + 1) << 8); }
    quint32 u32(qint64 offset) const { return u16(offset) | quint32(u16(offset + 2)) << 16; }
    const uchar *at(qint64 offset) const
    {
        return reinterpret_cast<const uchar *>(FBytes.constData()) + offset;
    }

private:
    const QByteArray &FBytes;
};

enum class TDibUse
{
    BitmapFile,
    IconImage
};

// A device-independent bitmap's header and colour table, and where its rows start.
struct TDib
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    QList<QRgb> colours;
    qint64 stride = 0;
    // Behind the colour table; a bitmap file names its own place for the rows.
    qint64 rows = 0;
};

bool isSupportedBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// The header at `header`: the 40-byte one or a later, longer one, its colour table right
// behind it. An icon's bitmap is twice as high as its image: the image, then its mask.
std::optional<TDib> readDib(const TFileBytes &bytes, qint64 header, TDibUse use)
{
    if (!bytes.has(header, InfoHeaderSize))
        return std::nullopt;
    const qint64 headerSize = bytes.u32(header);
    if (headerSize < InfoHeaderSize || !bytes.has(header, headerSize))
        return std::nullopt;
    TDib dib;
    dib.width = qint32(bytes.u32(header + 4));
    dib.height = qint32(bytes.u32(header + 8));
    dib.bitCount = bytes.u16(header + 14);
    const int planes = bytes.u16(header + 12);
    const quint32 compression = bytes.u32(header + 16);
    const qint64 coloursUsed = bytes.u32(header + 32);
    if (planes != 1 || compression != UncompressedRgb || !isSupportedBitCount(dib.bitCount))
        return std::nullopt;

    dib.topDown = dib.height < 0;
    if (dib.topDown) {
        if (use == TDibUse::IconImage)
            return std::nullopt;
        dib.height = -dib.height;
    }
    if (use == TDibUse::IconImage) {
        if (dib.height % 2 != 0)
            return std::nullopt;
        dib.height /= 2;
    }
    if (dib.width <= 0 || dib.height <= 0 || dib.width > MaxSide || dib.height > MaxSide)
        return std::nullopt;

    qint64 colourCount = 0;
    if (dib.bitCount <= 8) {
        const qint64 most = qint64(1) << dib.bitCount;
        colourCount = coloursUsed == 0 ? most : coloursUsed;
        if (colourCount > most)
            return std::nullopt;
    }
    const qint64 table = header + headerSize;
    if (!bytes.has(table, colourCount * 4))
        return std::nullopt;
    dib.colours.reserve(colourCount);
    for (qint64 i = 0; i < colourCount; ++i) {
        const qint64 entry = table + 4 * i;
        dib.colours.append(qRgb(bytes.u8(entry + 2), bytes.u8(entry + 1), bytes.u8(entry)));
    }
    // Rows are padded to whole 32-bit words.
    dib.stride = (dib.width * dib.bitCount + 31) / 32 * 4;
    dib.rows = table + colourCount * 4;
    return dib;
}

// An index past the colour table shows black.
QRgb colourOf(const TDib &dib, int index)
{
    return index < dib.colours.size() ? dib.colours[index] : qRgb(0, 0, 0);
}

// The pixel at x of a row, its alpha byte as the row holds it (0 but at 32 bits per pixel).
QRgb pixelOf(const TDib &dib, const uchar *row, qint64 x)
{
    switch (dib.bitCount) {
    case 1:
        return colourOf(dib, row[x / 8] >> (7 - x % 8) & 0x1);
    case 4:
        return colourOf(dib, row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xF);
    case 8:
        return colourOf(dib, row[x]);
    case 24:
        return qRgba(row[3 * x + 2], row[3 * x + 1], row[3 * x], 0);
    default:
        return qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    }
}

// Where the file holds the image's row y, counted from the top.
qint64 rowOffset(const TDib &dib, qint64 first, qint64 stride, qint64 y)
{
    return first + stride * (dib.topDown ? y : dib.height - 1 - y);
}

} // namespace

QImage decodeBitmapFile(const QByteArray &file)
{
    const TFileBytes bytes(file);
    if (!bytes.has(0, BitmapFileHeaderSize) || bytes.u8(0) != 'B' || bytes.u8(1) != 'M')
        return {};
    const std::optional<TDib> dib = readDib(bytes, BitmapFileHeaderSize, TDibUse::BitmapFile);
    if (!dib)
        return {};
    const qint64 rows = bytes.u32(10);
    if (!bytes.has(rows, dib->stride * dib->height))
        return {};

    QImage image(int(dib->width), int(dib->height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (qint64 y = 0; y < dib->height; ++y) {
        const uchar *row = bytes.at(rowOffset(*dib, rows, dib->stride, y));
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (qint64 x = 0; x < dib->width; ++x)
            line[x] = pixelOf(*dib, row, x) | 0xFF000000;
    }
    return image;
}

QImage decodeIconFile(const QByteArray &file)
{
    const TFileBytes bytes(file);
    constexpr qint64 directorySize = 6;
    constexpr qint64 entrySize = 16;
    constexpr quint16 iconType = 1;
    if (!bytes.has(0, directorySize + entrySize) || bytes.u16(0) != 0 || bytes.u16(2) != iconType ||
        bytes.u16(4) == 0)
        return {};
    const qint64 imageSize = bytes.u32(directorySize + 8);
    const qint64 imageOffset = bytes.u32(directorySize + 12);
    if (!bytes.has(imageOffset, imageSize))
        return {};
    // Only the image's own bytes: nothing of it may be read from behind its end.
    const QByteArray imageBytes = file.mid(imageOffset, imageSize);
    const TFileBytes image(imageBytes);
    const std::optional<TDib> dib = readDib(image, 0, TDibUse::IconImage);
    if (!dib)
        return {};
    const qint64 maskStride = (dib->width + 31) / 32 * 4;
    const qint64 mask = dib->rows + dib->stride * dib->height;
    if (!image.has(dib->rows, dib->stride * dib->height) ||
        !image.has(mask, maskStride * dib->height))
        return {};

    bool hasAlphaValues = false;
    if (dib->bitCount == 32) {
        for (qint64 y = 0; y < dib->height && !hasAlphaValues; ++y) {
            const uchar *row = image.at(rowOffset(*dib, dib->rows, dib->stride, y));
            for (qint64 x = 0; x < dib->width && !hasAlphaValues; ++x)
                hasAlphaValues = row[4 * x + 3] != 0;
        }
    }

    QImage picture(int(dib->width), int(dib->height), QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    for (qint64 y = 0; y < dib->height; ++y) {
        const uchar *row = image.at(rowOffset(*dib, dib->rows, dib->stride, y));
        const uchar *maskRow = image.at(rowOffset(*dib, mask, maskStride, y));
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(int(y)));
        for (qint64 x = 0; x < dib->width; ++x) {
            const QRgb pixel = pixelOf(*dib, row, x);
            const bool clear = (maskRow[x / 8] >> (7 - x % 8) & 0x1) != 0;
            if (hasAlphaValues)
                line[x] = pixel;
            else
                line[x] = clear ? qRgba(0, 0, 0, 0) : pixel | 0xFF000000;
        }
    }
    return picture;
}
