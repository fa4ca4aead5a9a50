// SPDX-License-Identifier: MIT
#include "core/markersearch.h"

// Qt
#include <QByteArray>
#include <QRandomGenerator>
#include <QTest>
// C++
#include <cstring>
#include <new>
#include <vector>

namespace {

const QByteArray Marker = QByteArrayLiteral("OBLIVION.ESM");

// The search as the locator defined it before it scanned many positions at once: each start in
// turn, each byte the marker's letter in upper or lower case or, for the full stop, itself, and
// a start whose marker runs past the end never matches.
qint64 searchByteByByte(const QByteArray &image, qint64 from)
{
    const auto matches = [](char byte, char wanted) {
        const char lower = wanted >= 'A' && wanted <= 'Z' ? char(wanted - 'A' + 'a') : wanted;
        return byte == wanted || byte == lower;
    };
    for (qint64 start = from; start < image.size(); ++start) {
        qint64 i = 0;
        while (i < Marker.size() && start + i < image.size() &&
               matches(image[start + i], Marker[i]))
            ++i;
        if (i == Marker.size())
            return start;
    }
    return -1;
}

const char *nameOf(TMarkerScan scan)
{
    switch (scan) {
    case TMarkerScan::Portable:
        return "portable";
    case TMarkerScan::Sse2:
        return "SSE2";
    case TMarkerScan::Avx2:
        return "AVX2";
    case TMarkerScan::Avx512:
        return "AVX-512";
    }
    return "?";
}

// Every scan this processor runs, each over a copy of exactly the image's size, so that the
// sanitizer sees any read past its end.
void compareEveryScan(const QByteArray &image, qint64 from, qint64 expected)
{
    const std::vector<char> exact(image.begin(), image.end());
    for (const TMarkerScan scan : availableMarkerScans()) {
        const qint64 found = findMarker(scan, exact.data(), qint64(exact.size()), from);
        if (found != expected)
            QFAIL(qPrintable(QStringLiteral("%1 scan found %2, not %3, from %4 in %5")
                                 .arg(nameOf(scan))
                                 .arg(found)
                                 .arg(expected)
                                 .arg(from)
                                 .arg(QString::fromLatin1(image.toHex()))));
    }
    QCOMPARE(findMarker(exact.data(), qint64(exact.size()), from), expected);
}

// The same with the image starting shift bytes past a 64-byte boundary, the copy ending where
// its allocation ends: the widest scan aligns its loads to where the image lies in memory.
void compareEveryScanAt(qsizetype shift, const QByteArray &image, qint64 from, qint64 expected)
{
    const std::size_t size = std::size_t(shift + image.size());
    char *block = static_cast<char *>(::operator new[](size, std::align_val_t(64)));
    std::memcpy(block + shift, image.constData(), std::size_t(image.size()));
    for (const TMarkerScan scan : availableMarkerScans()) {
        const qint64 found = findMarker(scan, block + shift, qint64(image.size()), from);
        if (found != expected) {
            ::operator delete[](block, std::align_val_t(64));
            QFAIL(qPrintable(QStringLiteral("%1 scan found %2, not %3, %4 bytes past a boundary")
                                 .arg(nameOf(scan))
                                 .arg(found)
                                 .arg(expected)
                                 .arg(shift)));
        }
    }
    ::operator delete[](block, std::align_val_t(64));
}

// size bytes of 'x' with text placed at offset.
QByteArray imageWith(qsizetype size, qsizetype offset = -1, const QByteArray &text = Marker)
{
    QByteArray image(size, 'x');
    if (offset >= 0)
        image.replace(offset, text.size(), text);
    return image;
}

} // namespace

class TestMarkerSearch : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFirstMatch_data();
    void findsTheFirstMatch();
    void findsTheMarkerAtEveryOffset();
    void findsTheMarkerAtEveryAlignment();
    void agreesWithTheByteByByteSearch();
};

void TestMarkerSearch::findsTheFirstMatch_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("expected");

    const auto row = [](const char *name, const QByteArray &image, qint64 expected,
                        qint64 from = 12) { QTest::newRow(name) << image << from << expected; };

    row("no marker", imageWith(300), -1);
    row("nothing to search", QByteArray(), -1, 0);
    row("nothing but the marker", Marker, 0, 0);
    row("marker one byte short", Marker.chopped(1), -1, 0);
    row("at the first start", imageWith(300, 12), 12);
    row("one byte before the first start", imageWith(300, 11), -1);
    row("at the last start", imageWith(300, 288), 288);
    row("cut by the end", imageWith(300, 288).chopped(1), -1);
    row("mixed case", imageWith(300, 100, "oBlIvIoN.eSm"), 100);
    row("lower case", imageWith(300, 100, "oblivion.esm"), 100);
    row("two markers: the first wins", imageWith(300, 150, Marker) + Marker, 150);
    row("overlapping near match", imageWith(300, 100, "OBLIVION.ESOBLIVION.ESM"), 111);
    row("doubled O", imageWith(300, 100, "OOBLIVION.ESM"), 101);
    row("bytes from 80 up around it", QByteArray(100, '\xff') + Marker + QByteArray(100, '\x80'),
        100);

    // Folding with the case bit is right for letters only.
    const struct
    {
        const char *name;
        const char *text;
    } misses[] = {
        {"full stop off by the case bit", "OBLIVION\x0e"
                                          "ESM"},
        {"N for the full stop", "OBLIVIONNESM"},
        {"n for the full stop", "OBLIVIONnESM"},
        {"full stop with the high bit", "OBLIVION\xae"
                                        "ESM"},
        {"last letter with the high bit", "OBLIVION.ES\xcd"},
        {"lower last letter with the high bit", "OBLIVION.ES\xed"},
        {"last letter without bit 6", "OBLIVION.ES\x0d"},
        {"first letter without bit 6", "\x0f"
                                       "BLIVION.ESM"},
        {"every letter with the high bit", "\xcf\xc2\xcc\xc9\xd6\xc9\xcf\xce.\xc5\xd3\xcd"},
        {"first letter wrong", "PBLIVION.ESM"},
    };
    // Once where the vector steps look, once where the scan ends byte by byte.
    for (const auto &miss : misses) {
        const QByteArray text(miss.text, 12);
        QTest::addRow("%s", miss.name) << imageWith(300, 100, text) << qint64(12) << qint64(-1);
        QTest::addRow("%s, at the last start", miss.name)
            << imageWith(300, 288, text) << qint64(12) << qint64(-1);
    }

    QByteArray nearMatches = QByteArray("TES4SAVEGAME") + QByteArray("OBLIVION.ES").repeated(40);
    row("near matches everywhere", nearMatches, -1);
    row("near matches, then the marker", nearMatches + Marker, nearMatches.size());
    // Half of the starts have the full stop and the last letter in place.
    QByteArray prefilterHits = QByteArray("...MMm").repeated(60);
    row("half the starts pass the prefilter", prefilterHits, -1);
    row("half pass the prefilter, then the marker", prefilterHits + Marker, prefilterHits.size());
}

void TestMarkerSearch::findsTheFirstMatch()
{
    QFETCH(QByteArray, image);
    QFETCH(qint64, from);
    QFETCH(qint64, expected);

    QCOMPARE(searchByteByByte(image, from), expected);
    compareEveryScan(image, from, expected);
}

void TestMarkerSearch::findsTheMarkerAtEveryOffset()
{
    // Past several steps and blocks of the widest scan, so that a marker straddles every
    // boundary of every width, in images whose ends fall on and beside those boundaries.
    for (const qsizetype size : {140, 203, 204, 205, 278, 279, 280, 407, 535, 536, 663}) {
        for (qsizetype offset = 12; offset + Marker.size() <= size; ++offset)
            compareEveryScan(imageWith(size, offset), 12, offset);
    }
}

void TestMarkerSearch::findsTheMarkerAtEveryAlignment()
{
    // Where the first step ends and the aligned ones begin, and across the first block after.
    for (qsizetype shift = 0; shift < 64; ++shift) {
        for (const qsizetype offset : {12, 13, 60, 75, 76, 100, 139, 140, 200, 330, 400, 587})
            compareEveryScanAt(shift, imageWith(600, offset), 12, offset);
        // Images that end on, before and past the last byte each step and block reads.
        for (qsizetype size = 270; size < 350; ++size)
            compareEveryScanAt(shift, imageWith(size), 12, -1);
    }
}

void TestMarkerSearch::agreesWithTheByteByByteSearch()
{
    // Pieces of the marker in random case, its near misses and a few other bytes, so that
    // nearly every image holds partial matches and many hold whole ones.
    const QByteArray pieces[] = {
        "OBLIVION.ESM", "OBLIVION.ES", "OBLIVION", "OBLIV", "ION.ESM", ".ESM",
        "ESM",          "O",           ".",        "M",     "m",       "\x0e",
        "\xcd",         "\xef",        "x",        "N."};
    QRandomGenerator random(20250311);
    const auto randomCase = [&random](QByteArray text) {
        for (char &c : text)
            if (c >= 'A' && c <= 'Z' && random.bounded(2) == 1)
                c = char(c - 'A' + 'a');
        return text;
    };

    for (int round = 0; round < 20000; ++round) {
        // Sizes around the scans' widths and steps, and now and then larger.
        const qsizetype size = random.bounded(round % 10 == 0 ? 600 : 300);
        QByteArray image;
        while (image.size() < size)
            image += randomCase(pieces[random.bounded(int(std::size(pieces)))]);
        image.truncate(size);
        const qint64 from = random.bounded(3) == 0 ? random.bounded(qint64(size) + 2) : 12;
        compareEveryScan(image, from, searchByteByByte(image, from));
    }
}

QTEST_GUILESS_MAIN(TestMarkerSearch)
#include "tst_markersearch.moc"
