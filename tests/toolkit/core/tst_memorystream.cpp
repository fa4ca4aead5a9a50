// SPDX-License-Identifier: MIT
#include "tests/fixtures/filesizelimit.h"
#include "tests/fixtures/memorylimit.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/atomicsave.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <cstring>
// POSIX
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes, reads, loads and saves a TMemoryStream against real files in temporary folders and
// checks what it delivers, what it raises and what it leaves on disk. The helpers make known
// contents and put a chosen kind of entry at the output path, and the data functions feed the rows
// to the tests. The save tests repeat each case with a hook off and on, and list the folder
// afterwards so that a leftover file shows. The hooks are state shared by the whole process, so
// they are reset after every test.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    // The factor 31 is odd, so the bytes run through all 256 values (7, 38, 69 and so on) before
    // they repeat.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

// Bytes that tell every position apart: each 4-byte word holds its own offset, so that a piece
// read into the wrong place shows.
QByteArray numberedBytes(int size)
{
    QByteArray bytes(size, '\0');
    // Only whole words are written. A size of (70 << 20) + 13 ends in three words and one byte,
    // and that last byte keeps the zero from the constructor.
    for (int i = 0; i + 4 <= size; i += 4)
        std::memcpy(bytes.data() + i, &i, 4);
    return bytes;
}

// Hidden and system entries are listed too, so that a dot file left by a save, a pipe, a socket or
// a dangling link is seen. QDir sorts by name, so two lists can be compared directly.
QStringList entriesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What a test makes at the output path before the save.
enum class TExisting
{
    Nothing,
    RegularFile,
    LinkToRegularFile,
    DanglingLink,
    NamedPipe,
    Device,
    Socket,
    Folder,
};

// Makes it; false when it cannot be made here (a device node needs root).
bool makeExisting(const QString &path, TExisting existing)
{
    switch (existing) {
    case TExisting::Nothing:
        return true;
    case TExisting::RegularFile:
        return writeFile(path, "the earlier copy");
    // This kind makes two entries, the link and the file with .target added to its name. The link
    // holds only the file name, which is resolved from the link's own folder.
    case TExisting::LinkToRegularFile:
        // Qt makes a shortcut on Windows, where a symbolic link needs a privilege.
        return TestPlatform::isPosix && writeFile(path + ".target", "the earlier copy") &&
               QFile::link(QFileInfo(path + ".target").fileName(), path);
    case TExisting::DanglingLink:
        return makeSpecialFile(path, TSpecialFile::DanglingLink);
    case TExisting::NamedPipe:
        return makeSpecialFile(path, TSpecialFile::NamedPipe);
    case TExisting::Device:
        return makeSpecialFile(path, TSpecialFile::Device);
    case TExisting::Socket:
        return makeSpecialFile(path, TSpecialFile::Socket);
    case TExisting::Folder:
        return makeSpecialFile(path, TSpecialFile::Folder);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

} // namespace

// QTest keeps the cells of a data table as metatypes, so an enum must be declared here before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(TExisting)
Q_DECLARE_METATYPE(TReplaceMode)
Q_DECLARE_METATYPE(TSpecialFile)

class TestMemoryStream : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this by its name after each test function and each data row, also when the row
    // failed or was skipped.
    void cleanup();

    void readDeliversOnlyBytesInsideTheImage_data();
    void readDeliversOnlyBytesInsideTheImage();
    void loadReplacesContentsAndRewinds_data();
    void loadReplacesContentsAndRewinds();
    void loadReadsPastTheReportedSize();
    void loadOfMissingFileNamesThePathAndTheReason();
    void loadRefusesWhatIsNotARegularFile_data();
    void loadRefusesWhatIsNotARegularFile();
    void loadWithoutEnoughMemorySaysSo();
    void saveFollowsTheReplaceMode_data();
    void saveFollowsTheReplaceMode();
    void replacedFileKeepsItsPermissions();
    void nameTakenDuringTheSave_data();
    void nameTakenDuringTheSave();
    void saveIntoMissingFolderFails();
    void saveCutShortKeepsThePath_data();
    void saveCutShortKeepsThePath();

private:
    // Kept out of the private slots, because QTest would otherwise try to run it as a test of its
    // own.
    void saveCutShortOnce(int size, bool existing);
};

void TestMemoryStream::cleanup()
{
    // A fresh object clears every hook. This matters most for beforeNaming, whose lambda refers to
    // local variables of nameTakenDuringTheSave and must not be called once that function has
    // returned.
    saveTestHooks() = TSaveTestHooks();
}

void TestMemoryStream::readDeliversOnlyBytesInsideTheImage_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("delivered");

    QTest::newRow("inside") << qint64(1) << 2 << QByteArray("bc");
    // Of the four bytes asked for at position 3 only one lies inside "abcd", so "d" is delivered
    // and the position ends at 4.
    QTest::newRow("cut at the end") << qint64(3) << 4 << QByteArray("d");
    QTest::newRow("at the end") << qint64(4) << 1 << QByteArray();
    QTest::newRow("past the end") << qint64(40) << 1 << QByteArray();
    QTest::newRow("before the start") << qint64(-1) << 2 << QByteArray();
    // Cut to 32 bits this position would be 1 and the read would deliver "b", so the row fails if
    // the position loses its upper half.
    QTest::newRow("past 32 bits") << qint64(0x100000001) << 1 << QByteArray();
}

void TestMemoryStream::readDeliversOnlyBytesInsideTheImage()
{
    QFETCH(qint64, position);
    QFETCH(int, count);
    QFETCH(QByteArray, delivered);

    TMemoryStream stream;
    stream.Write("abcd", 4);
    // The seek accepts a position outside the contents and does not pull it back: the last check
    // expects -1 and 40 to be still there after a read that delivered nothing.
    stream.Seek(position, TSeekOrigin::Beginning);
    char buffer[8] = {};
    // The return value is the count of bytes really delivered, not the count asked for.
    QCOMPARE(stream.Read(buffer, count), delivered.size());
    QCOMPARE(QByteArray(buffer, delivered.size()), delivered);
    QCOMPARE(stream.Position(), position + delivered.size());
}

void TestMemoryStream::loadReplacesContentsAndRewinds_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("throughLink");

    QTest::newRow("small file") << QByteArray("TES4") << false;
    QTest::newRow("symbolic link to a regular file") << QByteArray("TES4") << true;
    // The load must give size 0 and drop the earlier contents, and not treat an empty file as an
    // error.
    QTest::newRow("empty file") << QByteArray("") << false;
    // Read in several stretches at once, into huge pages.
    QTest::newRow("large file") << numberedBytes((70 << 20) + 13) << false;
}

void TestMemoryStream::loadReplacesContentsAndRewinds()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, throughLink);

    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QVERIFY(writeFile(path, contents));
    if (throughLink) {
        SKIP_UNLESS_POSIX("a symbolic link needs a privilege on Windows");
        QVERIFY(QFile::link(path, dir.filePath("link.ess")));
    }

    TMemoryStream stream;
    // These 17 bytes are longer than "TES4", so a tail left over from them would show in the size.
    // The seek to 3 makes sure that a missing rewind shows as well.
    stream.Write("previous contents", 17);
    stream.Seek(3, TSeekOrigin::Beginning);
    stream.LoadFromFile(throughLink ? dir.filePath("link.ess") : path);
    QCOMPARE(stream.Size(), contents.size());
    QCOMPARE(stream.Position(), 0);
    // For the empty file both sides are empty arrays, which compare equal even if one of them is
    // null.
    QVERIFY(QByteArray(stream.Memory(), stream.Size()) == contents);
}

void TestMemoryStream::loadReadsPastTheReportedSize()
{
    // A system file reports the size 0 but holds text: the load reads to the end all the same,
    // as it does for a file that grows while it is read.
    TMemoryStream stream;
    stream.LoadFromFile(QStringLiteral("/proc/self/status"));
    QVERIFY(stream.Size() > 0);
    // Other parts of this text can change from one read to the next, so only its fixed start is
    // compared.
    QVERIFY(QByteArray(stream.Memory(), stream.Size()).startsWith("Name:"));
}

void TestMemoryStream::loadOfMissingFileNamesThePathAndTheReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.ess");
    TMemoryStream stream;
    // Gives the stream contents to lose: a load that fails must leave these 4 bytes as they were,
    // which the last check confirms.
    stream.Write("kept", 4);
    try {
        stream.LoadFromFile(path);
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        QCOMPARE(error.message(), "Cannot open file " + QDir::toNativeSeparators(path));
        // The system's own words come separately through reason(), while message() holds only the
        // path.
        QCOMPARE(error.reason(), TestPlatform::missingFileMessage());
    }
    QCOMPARE(stream.Size(), 4);
}

void TestMemoryStream::loadRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<TSpecialFile>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("what");

    // A named pipe without a writer would block an open for ever.
    QTest::newRow("named pipe") << TSpecialFile::NamedPipe << false << "a named pipe";
    // The kind must be judged by what the link leads to, as a link to a regular file is loaded
    // without complaint.
    QTest::newRow("symbolic link to a named pipe")
        << TSpecialFile::NamedPipe << true << "a named pipe";
    QTest::newRow("device") << TSpecialFile::Device << false << "a device";
    QTest::newRow("socket") << TSpecialFile::Socket << false << "a socket";
    QTest::newRow("folder") << TSpecialFile::Folder << false << "a folder";
}

void TestMemoryStream::loadRefusesWhatIsNotARegularFile()
{
    QFETCH(TSpecialFile, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, what);

    QTemporaryDir dir;
    const QString target = dir.filePath("special.ess");
    // False means that this machine or user cannot make such an entry, which says nothing about
    // the load, so the row is skipped and not failed.
    if (!makeSpecialFile(target, kind))
        QSKIP("this entry cannot be made here");
    const QString path = throughLink ? dir.filePath("link.ess") : target;
    if (throughLink)
        QVERIFY(QFile::link(target, path));

    TMemoryStream stream;
    stream.Write("kept", 4);
    try {
        stream.LoadFromFile(path);
        QFAIL("no error raised");
    } catch (const TFileOpenError &error) {
        // The message names the path that was asked for. Through a link that is link.ess, although
        // the kind it reports is that of special.ess.
        QCOMPARE(error.message(),
                 QDir::toNativeSeparators(path) + " is " + what + ", not a savegame file");
    }
    // The refusal comes before the stream is touched, or at least leaves no trace in it: both size
    // and bytes are compared.
    QCOMPARE(QByteArray(stream.Memory(), stream.Size()), QByteArray("kept"));
}

void TestMemoryStream::loadWithoutEnoughMemorySaysSo()
{
    SKIP_UNLESS_POSIX("an address-space limit (RLIMIT_AS)");
    QTemporaryDir dir;
    const QString path = dir.filePath("large.ess");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file has 2^30 = 1073741824 bytes, the number that the expected message ends with.
    QVERIFY(file.resize(qint64(1) << 30)); // sparse: nothing is written
    file.close();
    const QString expected = "not enough memory to load " + path + " (1073741824 bytes)";

    // The limit of 64 MiB is a sixteenth of the file's size, so the memory for its contents cannot
    // be had. The checks are turned into a number for the caller: 0 is the right error with the
    // contents kept, 1 is no error, 2 is a wrong message or a changed size.
    const int result = runWithMemoryLimit(qint64(64) << 20, [&] {
        TMemoryStream stream;
        stream.Write("kept", 4);
        try {
            stream.LoadFromFile(path);
            return 1;
        } catch (const TOutOfMemoryError &error) {
            return error.message() == expected && stream.Size() == 4 ? 0 : 2;
        }
    });
    QCOMPARE(result, 0);
}

void TestMemoryStream::saveFollowsTheReplaceMode_data()
{
    QTest::addColumn<TExisting>("existing");
    QTest::addColumn<TReplaceMode>("mode");
    QTest::addColumn<QString>("error"); // empty: the copy is written; %1: the path

    const auto keep = TReplaceMode::KeepExisting;
    const auto replace = TReplaceMode::ReplaceExisting;
    const QString exists = QStringLiteral("%1 already exists");
    // Filled in two steps. The rows call arg with two values at once, which puts "%1" back in its
    // own place and the kind in %2; the test later fills the remaining %1 with the path, known
    // only then. Two chained calls of arg would not do, as the second would replace the %1 that
    // the first had put back.
    const QString refused = QStringLiteral("Cannot replace %1: it is %2, not a regular file");

    QTest::newRow("free name, kept") << TExisting::Nothing << keep << "";
    QTest::newRow("free name, replaced") << TExisting::Nothing << replace << "";
    QTest::newRow("regular file, kept") << TExisting::RegularFile << keep << exists;
    QTest::newRow("regular file, replaced") << TExisting::RegularFile << replace << "";
    // A link that leads nowhere still takes the name. QFile::exists says false for it, so a check
    // by that call alone would miss it.
    QTest::newRow("dangling link, kept") << TExisting::DanglingLink << keep << exists;
    QTest::newRow("link to a regular file, kept") << TExisting::LinkToRegularFile << keep << exists;
    // The link itself must stay and the file behind it must get the new contents, which the test
    // checks by the entry's kind and by reading through the path.
    QTest::newRow("link to a regular file, replaced: the file it names")
        << TExisting::LinkToRegularFile << replace << "";
    QTest::newRow("named pipe, kept") << TExisting::NamedPipe << keep << exists;
    QTest::newRow("named pipe, replaced")
        << TExisting::NamedPipe << replace << refused.arg("%1", "a named pipe");
    QTest::newRow("device, replaced")
        << TExisting::Device << replace << refused.arg("%1", "a device");
    QTest::newRow("socket, replaced")
        << TExisting::Socket << replace << refused.arg("%1", "a socket");
    QTest::newRow("folder, replaced")
        << TExisting::Folder << replace << refused.arg("%1", "a folder");
}

void TestMemoryStream::saveFollowsTheReplaceMode()
{
    QFETCH(TExisting, existing);
    QFETCH(TReplaceMode, mode);
    QFETCH(QString, error);

    // Each row runs once with the hook off and once with it on, in a new folder each time, so both
    // ways must give the same result.
    for (const bool named : {false, true}) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        if (!makeExisting(path, existing))
            QSKIP("this entry cannot be made here");
        // Taken before the save, to show afterwards that a refused entry was not swapped for
        // another kind.
        const QString kindBefore = entryKind(path);
        const QStringList entriesBefore = entriesIn(dir);
        TMemoryStream stream;
        stream.Write("TES4SAVEGAME", 12);

        try {
            stream.SaveToFile(path, mode);
            // Fails a row that expects an error when the save went through.
            QVERIFY2(error.isEmpty(), "no error raised");
        } catch (const TFileWriteError &raised) {
            // A row that expects a written copy has an empty error text, so an unexpected
            // exception fails here too.
            QCOMPARE(raised.message(), error.arg(QDir::toNativeSeparators(path)));
            // The error is a TFileExistsError exactly when an existing entry was to be kept. The
            // refusals to replace a pipe, device, socket or folder must be the plain write error,
            // so that a caller can tell the two apart.
            QCOMPARE(dynamic_cast<const TFileExistsError *>(&raised) != nullptr,
                     mode == TReplaceMode::KeepExisting);
        }
        if (error.isEmpty()) {
            QCOMPARE(readFile(path), QByteArray("TES4SAVEGAME"));
            // A free name becomes a regular file. In the other written rows the kind stays, so a
            // symbolic link must not have been replaced by a regular file.
            QCOMPARE(entryKind(path), existing == TExisting::Nothing ? "regular file" : kindBefore);
        } else {
            QCOMPARE(entryKind(path), kindBefore);
            if (existing == TExisting::RegularFile || existing == TExisting::LinkToRegularFile)
                QCOMPARE(readFile(path), QByteArray("the earlier copy"));
        }
        QStringList expected = entriesBefore;
        // Only a free name that was written adds an entry. In all other rows the folder must list
        // the same names as before, so a temporary file left behind fails the comparison.
        if (existing == TExisting::Nothing && error.isEmpty())
            expected = QStringList{"copy.ess"};
        QCOMPARE(entriesIn(dir), expected);
    }
}

void TestMemoryStream::replacedFileKeepsItsPermissions()
{
    SKIP_UNLESS_POSIX("permission bits and the umask; Windows keeps who may read and write in the "
                      "ACL, which ReplaceFileW keeps");
    for (const bool named : {false, true}) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString earlier = dir.filePath("earlier.ess");
        const QString fresh = dir.filePath("fresh.ess");
        QVERIFY(writeFile(earlier, "the earlier copy"));
        // 0640 differs from the 0644 that a new file gets under the common umask 022, so lost
        // permissions would show there.
        QVERIFY(chmod(QFile::encodeName(earlier).constData(), 0640) == 0);
        // The umask can be read only by setting it, so it is set to 0 and put back at once. It
        // belongs to the whole process: a file made by another thread between the two calls would
        // get wider permissions.
        const mode_t mask = umask(0);
        umask(mask);

        TMemoryStream stream;
        stream.Write("TES4", 4);
        stream.SaveToFile(earlier, TReplaceMode::ReplaceExisting);
        stream.SaveToFile(fresh, TReplaceMode::KeepExisting);
        // The word struct is needed because stat is also the name of the function called below.
        struct stat status
        {};
        QCOMPARE(stat(QFile::encodeName(earlier).constData(), &status), 0);
        // The mask drops the file type, which st_mode holds in its upper bits, and keeps the
        // permission bits with setuid, setgid and sticky.
        QCOMPARE(status.st_mode & 07777, mode_t(0640));
        QCOMPARE(stat(QFile::encodeName(fresh).constData(), &status), 0);
        // A new file follows the umask like any other: with 022 this is 0644. A temporary file's
        // narrower permissions must not remain on it.
        QCOMPARE(status.st_mode & 07777, mode_t(0666 & ~mask));
    }
}

// Another program takes the name while the copy is written.
void TestMemoryStream::nameTakenDuringTheSave_data()
{
    QTest::addColumn<TExisting>("appearing");
    QTest::addColumn<TReplaceMode>("mode");
    QTest::addColumn<bool>("written");

    QTest::newRow("regular file, kept")
        << TExisting::RegularFile << TReplaceMode::KeepExisting << false;
    QTest::newRow("dangling link, kept")
        << TExisting::DanglingLink << TReplaceMode::KeepExisting << false;
    // ReplaceExisting does not cover this case: the entry's kind must be checked again late in the
    // save, as the name was free when it began.
    QTest::newRow("named pipe, replaced")
        << TExisting::NamedPipe << TReplaceMode::ReplaceExisting << false;
    QTest::newRow("regular file, replaced")
        << TExisting::RegularFile << TReplaceMode::ReplaceExisting << true;
}

void TestMemoryStream::nameTakenDuringTheSave()
{
    QFETCH(TExisting, appearing);
    QFETCH(TReplaceMode, mode);
    QFETCH(bool, written);

    for (const bool named : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        bool made = false;
        saveTestHooks().withoutUnnamedTemporary = named;
        // Runs inside SaveToFile, so the path is free when the save begins and taken before it
        // ends. The flag records that the entry was really made; without it a hook that never ran
        // could pass for a success in the written row.
        saveTestHooks().beforeNaming = [&] { made = makeExisting(path, appearing); };
        // Tries the kind under another name first, so that the skip is decided before the save.
        if (!makeExisting(dir.filePath("probe.ess"), appearing))
            QSKIP("this entry cannot be made here");
        // The probe must be gone before the folder is listed at the end. LinkToRegularFile would
        // leave its .target file here, so a row with that kind needs more clearing up.
        QFile::remove(dir.filePath("probe.ess"));
        TMemoryStream stream;
        stream.Write("TES4SAVEGAME", 12);

        bool raised = false;
        try {
            stream.SaveToFile(path, mode);
        } catch (const TFileWriteError &) {
            raised = true;
        }
        QVERIFY(made);
        QCOMPARE(raised, !written);
        if (written) {
            QCOMPARE(readFile(path), QByteArray("TES4SAVEGAME"));
        } else {
            // In the refused rows the other program's entry must have survived as it was made.
            QCOMPARE(entryKind(path), appearing == TExisting::RegularFile    ? "regular file"
                                      : appearing == TExisting::DanglingLink ? "symbolic link"
                                                                             : "named pipe");
            if (appearing == TExisting::RegularFile)
                QCOMPARE(readFile(path), QByteArray("the earlier copy"));
        }
        // One entry remains in each case, either the other program's or the written copy, and no
        // temporary file beside it.
        QCOMPARE(entriesIn(dir), QStringList{"copy.ess"});
    }
}

void TestMemoryStream::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/copy.ess");
    TMemoryStream stream;
    stream.Write("TES4", 4);
    // The save does not make the missing folder: it raises the same write error as other failures.
    QVERIFY_THROWS_EXCEPTION(TFileWriteError, stream.SaveToFile(path));
    QVERIFY(!QFile::exists(path));
}

// A full disk, played by a file-size limit: the write is cut short after limit bytes.
void TestMemoryStream::saveCutShortKeepsThePath_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existing");

    // Both sizes lie above the limit of 100 bytes, so no row can be written whole.
    QTest::newRow("small image, new file") << 300 << false;
    QTest::newRow("small image over an existing file") << 300 << true;
    QTest::newRow("image larger than the write buffer") << 100000 << true;
}

void TestMemoryStream::saveCutShortKeepsThePath()
{
    SKIP_UNLESS_POSIX("a file-size limit (RLIMIT_FSIZE) cut short; on Windows a full disk is a "
                      "failed write, tst_windowssave");
    QFETCH(int, size);
    QFETCH(bool, existing);

    for (const bool named : {false, true}) {
        saveTestHooks().withoutUnnamedTemporary = named;
        saveCutShortOnce(size, existing);
    }
}

void TestMemoryStream::saveCutShortOnce(int size, bool existing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.ess");
    // Without an earlier file this is empty, and the comparison below relies on readFile giving an
    // empty array for a missing file.
    const QByteArray before = existing ? QByteArray("the earlier copy") : QByteArray();
    if (existing)
        QVERIFY(writeFile(path, before));
    TMemoryStream stream;
    const QByteArray image = pattern(size);
    stream.Write(image.constData(), qint32(image.size()));

    // The earlier file and the image are made outside the limit, so that only the save meets it.
    // The result is 0 when the write error was raised and 1 when the save claimed success.
    const int result = runWithFileSizeLimit(100, [&] {
        try {
            stream.SaveToFile(path);
            return 1;
        } catch (const TFileWriteError &) {
            return 0;
        }
    });
    QCOMPARE(result, 0);
    QCOMPARE(QFile::exists(path), existing);
    QCOMPARE(readFile(path), before);
    // Hidden files are listed as well, so that a partly written temporary file cannot go
    // unnoticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{"copy.ess"} : QStringList{});
}

// The tests need no window, so a QCoreApplication is enough. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestMemoryStream)
#include "tst_memorystream.moc"
