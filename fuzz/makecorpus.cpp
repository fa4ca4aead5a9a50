// SPDX-License-Identifier: MIT
// Writes the fuzz targets' seed corpus into FOLDER/savegame and FOLDER/conversions, replacing
// what those folders held:
//
//     make_fuzz_corpus fuzz/corpus
//
// The savegames come from the tests' builder: the well-formed one and its near misses, the
// walk's edge cases and savegames cut short. The conversion seeds are texts the displays read
// and the bit patterns of doubles and floats near their edges.

#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"

// Qt
#include <QByteArray>
#include <QDir>
#include <QString>
// C++
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using TSeed = std::pair<const char *, QByteArray>;

// Both savegame targets take the preset from the input's last byte, so a byte appended here
// chooses the preset without moving anything before it: 49 behind a savegame whose located byte is
// 49 makes the patch write the value already there.
QByteArray withTrailing(const TSavegameBuilder &save, const QByteArray &bytes)
{
    return save.bytes() + bytes;
}

// The chained calls lay the parts down in file order, so each savegame below reads from top to
// bottom as its layout. Leaving a part out or moving it changes the case the seed stands for.
std::vector<TSeed> savegameSeeds()
{
    const TSavegameBuilder wellFormed = wellFormedSavegame();
    TSavegameBuilder inName = wellFormedSavegame();
    // Six bytes on lies inside the 12-character name, so the file ends with only part of it.
    inName.cutAt(inName.markerOffset() + 6);

    TSavegameBuilder noEntries;
    noEntries.signature()
        .filler(3)
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(0)
        .block(QByteArray("\x00\x00\x00\x49", 4));
    // The block holds no bytes, yet four filler bytes follow, so a read that runs past the block
    // still finds data instead of the end of the file.
    TSavegameBuilder emptyBlock;
    emptyBlock.signature()
        .filler(5)
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(1)
        .block(QByteArray())
        .filler(4);
    // FF FF is written raw where the other savegames have their block. Taken as a 16-bit length it
    // is 65535 in either byte order, while only 30 bytes follow.
    TSavegameBuilder longBlock;
    longBlock.signature()
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(1)
        .raw(QByteArray("\xFF\xFF", 2))
        .filler(30);
    // The same two bytes stand in the place of the entry count here, so the count is what the file
    // cannot satisfy.
    TSavegameBuilder manyEntries;
    manyEntries.signature()
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .raw(QByteArray("\xFF\xFF", 2))
        .filler(30);
    // The 200-character second name puts the block far behind the marker, beyond the 12 to 34
    // bytes that the source comparison target reads first.
    TSavegameBuilder longNames;
    longNames.signature()
        .filler(2)
        .nameCount(2)
        .name(TSavegameBuilder::Marker)
        .name(QByteArray(200, 'x'))
        .fortyBytes()
        .entries(1)
        .block(QByteArray(3, '\x49'));
    TSavegameBuilder twoMarkers = wellFormedSavegame();
    twoMarkers.nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(0)
        .block(QByteArray("\x00\x00\x00\x41", 4));
    // The lone O ahead of the name count gives a search for the marker's first letter a false
    // start just before the real one. Two entries are announced but one block follows.
    TSavegameBuilder doubledO;
    doubledO.signature()
        .filler(4)
        .raw("O")
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(2)
        .block(QByteArray("\x00\x00\x80\x3F", 4));

    // A seed's name becomes its file name, so names must differ within a list; they must also be
    // literals, as the pair keeps only the pointer. The 11-byte and 12-byte seeds straddle the
    // signature's length: the first is expected to end as CouldNotReadFiletype, the second as
    // DataNotFound.
    return {
        {"well-formed-stuck", wellFormed.bytes()},
        {"well-formed-working", wellFormedSavegame("\x00\x00\x00\x40").bytes()},
        {"sample", TSavegameBuilder::stuckSample().bytes()},
        {"mixed-case-names",
         wellFormedSavegame("\x00\x00\x00\x49", 10, "tes4SaveGame", "Oblivion.esm").bytes()},
        {"wrong-signature-byte",
         wellFormedSavegame("\x00\x00\x00\x49", 10, "TES4SAVEGAMX").bytes()},
        {"marker-without-full-stop",
         wellFormedSavegame("\x00\x00\x00\x49", 10, TSavegameBuilder::Signature, "OBLIVION_ESM")
             .bytes()},
        {"marker-cut-by-end", TSavegameBuilder::Signature + QByteArray("\x01\x0COBLIVION.ES")},
        {"signature-only", TSavegameBuilder::Signature},
        {"shorter-than-signature", TSavegameBuilder::Signature.left(11)},
        {"empty", QByteArray()},
        {"nan-four-bytes", wellFormedSavegame("\x00\x00\xC0\x7F").bytes()},
        {"infinite-four-bytes", wellFormedSavegame("\x00\x00\x80\x7F").bytes()},
        // The last byte is the preset: 7F turns 49C00000 into a NaN after the patch.
        {"nan-after-patch", withTrailing(wellFormedSavegame("\x00\x00\xC0\x49", 0), "\x7F")},
        {"preset-equal-to-byte", withTrailing(wellFormedSavegame("\x00\x00\x00\x49", 3), "\x49")},
        {"no-entries", noEntries.bytes()},
        {"empty-block", emptyBlock.bytes()},
        {"block-past-end", longBlock.bytes()},
        {"entries-past-end", manyEntries.bytes()},
        {"long-name-list", longNames.bytes()},
        {"two-markers", twoMarkers.bytes()},
        {"doubled-o-before-marker", doubledO.bytes()},
        {"cut-behind-marker", savegameCutBehindMarker().bytes()},
        {"cut-inside-name", inName.bytes()},
    };
}

// Copies the value in the machine's own byte order, which is how the conversion target copies it
// back out. T must be trivially copyable.
template <typename T> QByteArray bitsOf(T value, const QByteArray &after = {})
{
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes + after;
}

std::vector<TSeed> conversionSeeds()
{
    using limits = std::numeric_limits<double>;
    // After a double: the precision, then the digits and, in bit 4, a comma as separator.
    const QByteArray precision12Digits3("\x0C\x03", 2);
    // Every seed is also read as text, and from 4 and 8 bytes on as numbers. In 0C 13 the
    // precision is 12 and 13 hex is 19: 19 % 16 gives 3 digits, and bit 4 selects the comma.
    // 99999.5 at 5 digits carries over to 100000. The float with four zero bytes behind it reaches
    // the double checks too; the 4-byte pattern does not.
    return {
        {"hex-largest-positive", "7FFFFFFF"},
        {"hex-all-bits-lower-case", "ffffffff"},
        {"hex-leading-zeros", "0000000000001"},
        {"hex-nine-digits", "123456789"},
        {"text-fraction", "1.5"},
        {"text-comma-fraction", "-2,25"},
        {"text-blanks-around", "  +2.5E-3  "},
        {"text-exponent-without-digits", "1e"},
        {"text-overflow", "1e400"},
        {"text-underflow", "-1e-400"},
        {"text-exponent-digit-limit", "1E5000"},
        {"text-lone-separator", "."},
        {"text-largest-double", "1.7976931348623157E308"},
        {"text-smallest-subnormal", "4.9406564584124654E-324"},
        {"text-non-ascii-digit", "\xD9\xA1\xD9\xA2"},
        {"double-one-tenth", bitsOf(0.1, precision12Digits3)},
        {"double-one-tenth-comma", bitsOf(0.1, QByteArray("\x0C\x13", 2))},
        {"double-largest", bitsOf(limits::max(), QByteArray("\x02\x0F", 2))},
        {"double-smallest-subnormal", bitsOf(limits::denorm_min(), precision12Digits3)},
        {"double-negative-zero", bitsOf(-0.0, precision12Digits3)},
        {"double-rounding-carry", bitsOf(99999.5, QByteArray("\x05\x00", 2))},
        {"double-below-display-threshold", bitsOf(5E-13, precision12Digits3)},
        {"double-nan", bitsOf(limits::quiet_NaN(), precision12Digits3)},
        {"double-large-fixed", bitsOf(123456789012345.0, QByteArray("\x12\x0F", 2))},
        {"float-one-tenth", bitsOf(0.1F, QByteArray(4, '\0'))},
        {"float-stuck-byte", bitsOf(quint32(0x49000000))},
    };
}

// Stops at the first failure and returns false, leaving the folder removed or partly filled.
bool writeSeeds(const QDir &corpus, const QString &target, const std::vector<TSeed> &seeds)
{
    QDir folder(corpus.filePath(target));
    // Removing comes first so that seeds renamed or dropped from the lists do not linger. Anything
    // else kept in the folder, such as inputs a fuzz run added, goes with it. A folder that does
    // not exist yet counts as removed.
    if (!folder.removeRecursively() || !corpus.mkpath(target))
        return false;
    for (const auto &[name, bytes] : seeds)
        if (!writeFile(folder.filePath(QString::fromLatin1(name)), bytes))
            return false;
    return true;
}

} // namespace

// Returns 0 when both folders are written, 1 when one could not be and 2 for a wrong number of
// arguments, before anything is touched.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_fuzz_corpus FOLDER\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    // The conversions are not attempted once the savegames have failed, so their old folder then
    // stays as it was.
    if (!writeSeeds(corpus, QStringLiteral("savegame"), savegameSeeds()) ||
        !writeSeeds(corpus, QStringLiteral("conversions"), conversionSeeds())) {
        std::fprintf(stderr, "Cannot write the corpus into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
