// SPDX-License-Identifier: MIT
// The Windows half of the file layer through its own calls: what only Windows has (sharing,
// ReplaceFileW, console events, wide names beyond MAX_PATH) and the save's promises as its calls
// keep them. What Wine cannot show (an ACL kept, a flush that reached the disk) is tested through
// the save's hooks; HACKING.md says which.
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/atomicsave.h"
#include "toolkit/core/consolecleanup_win.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/fileload.h"
#include "toolkit/core/filereader.h"
#include "toolkit/core/widepath_win.h"

// Qt
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
// Windows
#include <windows.h>

namespace {

// The two contents differ in text and length, so comparing what is on disk with either one tells
// whether the save took effect.
const QByteArray Savegame("TES4SAVEGAME the repaired copy");
const QByteArray Earlier("the earlier copy");

// Hidden and system entries are listed too, so a temporary file left behind shows up whatever its
// attributes. The tests compare the whole list, which makes any extra entry a failure.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

std::wstring wide(const QString &path)
{
    // utf16() points into the temporary string made by toNativeSeparators(); the returned wstring
    // copies the units before that temporary goes. The cast fits because wchar_t is 16 bits wide
    // on Windows. The copy stops at the first null unit.
    return reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16());
}

// Wine keeps a name on the Linux file system below it in UTF-8, which cannot hold a surrogate
// without its pair; Windows's own file systems keep any UTF-16 units.
bool runsUnderWine()
{
    // ntdll.dll is mapped into every Windows process, so asking for its handle loads nothing and
    // leaves nothing to free. Wine's own ntdll exports the extra function looked up here.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Steps over complete pairs and reports the first surrogate left alone. In "lone ", 0xD800, ".ess"
// the high half at index 5 is followed by a full stop, so the answer is true; U+1F600 gives a high
// and a low half, which are skipped together.
bool holdsLoneSurrogate(const QString &name)
{
    for (qsizetype at = 0; at < name.size(); ++at) {
        // The length test has to stand before name[at + 1], or a high surrogate at the very end
        // would read past the name.
        if (name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate())
            ++at;
        else if (name[at].isSurrogate())
            return true;
    }
    return false;
}

// Sets the mode and leaves the other options at their defaults; a caller that replaces a loaded
// file has to fill in loadedFile itself.
TSaveOptions optionsFor(TReplaceMode mode)
{
    TSaveOptions options;
    options.mode = mode;
    return options;
}

// Opens the file as it is at this moment and returns the identity the reader recorded. Call it
// before anything swaps the file, or the identity will be that of the newcomer.
TFileIdentity identityOf(const QString &path)
{
    TFileReader reader;
    reader.open(path, 1 << 20);
    return reader.loadedFile().identity;
}

// A file held open by this process as another program would hold it.
class THeldFile
{
public:
    // OPEN_EXISTING makes the call fail for a missing file instead of creating one. The sharing
    // argument says what other opens of the file may do while this handle lives, so it is part of
    // what a test sets up.
    THeldFile(const QString &path, DWORD access, DWORD sharing)
        : FHandle(CreateFileW(wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~THeldFile()
    {
        if (isOpen())
            CloseHandle(FHandle);
    }
    // The handle has one owner; a copy would close it a second time.
    THeldFile(const THeldFile &) = delete;
    THeldFile &operator=(const THeldFile &) = delete;

    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null, so a null test would
    // take a failed open for a good one.
    bool isOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

} // namespace

// Each test works in a QTemporaryDir of its own, and the state they share is what saveTestHooks()
// returns. A test sets a hook to act or to report an error in the middle of a save, then looks at
// both the contents and the folder's listing.
class TestWindowsSave : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keepingNeverReplacesAFileThatAppeared();
    void inPlaceReplacesOnlyTheLoadedFile_data();
    void inPlaceReplacesOnlyTheLoadedFile();
    void readOnlyFileIsRefused();
    void failedCallLeavesThePathAsItWas_data();
    void failedCallLeavesThePathAsItWas();
    void replacingWithoutMergeSaysWhatWasNotKept();
    void wideAndLongNamesAreKept_data();
    void wideAndLongNamesAreKept();
    void consoleEventRemovesTheTemporaryFile();
    void fileOpenForWritingIsNotRead_data();
    void fileOpenForWritingIsNotRead();
};

// Runs after every test and every data row, also after a failed one. The hooks hold lambdas that
// refer to a test's local variables, so one left in place would be called with dangling references
// by the next save.
void TestWindowsSave::cleanup()
{
    saveTestHooks() = {};
}

// The path is free when the save starts, and the hook puts a file there while the save is under
// way. A check made just once at the beginning would miss it. The listing at the end shows that
// the refused save also took its temporary file away.
void TestWindowsSave::keepingNeverReplacesAFileThatAppeared()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    saveTestHooks().beforeNaming = [&] { QVERIFY(writeFile(path, Earlier)); };
    QVERIFY_THROWS_EXCEPTION(TFileExistsError,
                             saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                                                optionsFor(TReplaceMode::KeepExisting)));
    QCOMPARE(readFile(path), Earlier);
    QCOMPARE(entriesIn(dir.path()), QStringList{"TNR_save.ess"});
}

void TestWindowsSave::inPlaceReplacesOnlyTheLoadedFile_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::newRow("the loaded file is replaced") << false;
    QTest::newRow("a file swapped in before the naming stays") << true;
}

void TestWindowsSave::inPlaceReplacesOnlyTheLoadedFile()
{
    QFETCH(bool, swapped);

    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    const QString other = dir.filePath("other.ess");
    QVERIFY(writeFile(path, Earlier));
    TSaveOptions options = optionsFor(TReplaceMode::ReplaceLoadedFile);
    // Taken before the save, and so before the hook's swap: the identity stays that of the first
    // file in both rows.
    options.loadedFile = identityOf(path);
    if (swapped) {
        // The newcomer is written under another name and then moved over the path. Writing to the
        // path directly would change the contents of the same file and leave its identity in
        // doubt; the move puts a different file there.
        saveTestHooks().beforeNaming = [&] {
            QVERIFY(writeFile(other, "another program's file"));
            QVERIFY(MoveFileExW(wide(other).c_str(), wide(path).c_str(),
                                MOVEFILE_REPLACE_EXISTING) != 0);
        };
    }
    // One block serves both rows. Without the swap the save must return and the new contents be
    // there; with it the save must throw TFileChangedError and the other program's file stay. Each
    // branch first checks that it belongs to the row.
    try {
        saveFileAtomically(path, Savegame.constData(), Savegame.size(), options);
        QVERIFY2(!swapped, "the swapped file was replaced");
        QCOMPARE(readFile(path), Savegame);
    } catch (const TFileChangedError &error) {
        QVERIFY2(swapped, qPrintable(error.message()));
        QCOMPARE(readFile(path), QByteArray("another program's file"));
    }
    // A single entry in both rows: other.ess was moved away by the hook, and no temporary file
    // remains.
    QCOMPARE(entriesIn(dir.path()), QStringList{"save.ess"});
}

// ReplaceExisting permits replacing a file, yet the read-only attribute still has to stop the save
// with an error that says so, leaving contents and folder as they were.
void TestWindowsSave::readOnlyFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    QVERIFY(writeFile(path, Earlier));
    QVERIFY(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY) != 0);
    try {
        saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                           optionsFor(TReplaceMode::ReplaceExisting));
        QFAIL("the read-only file was replaced");
    } catch (const TFileWriteError &error) {
        QVERIFY2(error.message().startsWith("Cannot replace"), qPrintable(error.message()));
    }
    // DeleteFileW refuses a read-only file, so the attribute is cleared before the temporary
    // folder is removed at the end of the test.
    SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(readFile(path), Earlier);
    QCOMPARE(entriesIn(dir.path()), QStringList{"TNR_save.ess"});
}

// Each row names the call that is to fail, the system error it fails with and whether a file is
// already at the path. The last column also decides which naming call is reached: RenameNoReplace
// for a free path, Rename for a taken one. A row that pairs them wrongly would not make its call
// at all.
void TestWindowsSave::failedCallLeavesThePathAsItWas_data()
{
    QTest::addColumn<TSaveCall>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("existing");

    // A flush or a close that fails is what a disk that fails at the end looks like; Wine's own
    // never do.
    QTest::newRow("create") << TSaveCall::OpenNamed << int(ERROR_ACCESS_DENIED) << false;
    QTest::newRow("write") << TSaveCall::Write << int(ERROR_DISK_FULL) << false;
    QTest::newRow("flush") << TSaveCall::Flush << int(ERROR_WRITE_FAULT) << false;
    QTest::newRow("flush, replacing") << TSaveCall::Flush << int(ERROR_WRITE_FAULT) << true;
    QTest::newRow("close") << TSaveCall::Close << int(ERROR_NETNAME_DELETED) << false;
    QTest::newRow("close, replacing") << TSaveCall::Close << int(ERROR_NETNAME_DELETED) << true;
    QTest::newRow("naming") << TSaveCall::RenameNoReplace << int(ERROR_ACCESS_DENIED) << false;
    QTest::newRow("replacing") << TSaveCall::Rename << int(ERROR_ACCESS_DENIED) << true;
}

void TestWindowsSave::failedCallLeavesThePathAsItWas()
{
    QFETCH(TSaveCall, call);
    QFETCH(int, error);
    QFETCH(bool, existing);

    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    if (existing)
        QVERIFY(writeFile(path, Earlier));
    QList<TSaveCall> calls;
    // The hook is asked at each call of the save. Zero lets the call go ahead, any other value is
    // the error it fails with; in the "write" row Write gets ERROR_DISK_FULL and the calls before
    // it get 0. The list keeps the calls in the order they were made.
    saveTestHooks().call = [&](TSaveCall made) {
        calls << made;
        return made == call ? error : 0;
    };
    QVERIFY_THROWS_EXCEPTION(TFileWriteError,
                             saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                                                optionsFor(TReplaceMode::ReplaceExisting)));
    // Proves that the error came from the intended step; a save that failed earlier for another
    // reason would throw the same type.
    QVERIFY(calls.contains(call));
    // Nothing is named before the copy is flushed and closed.
    if (call == TSaveCall::Flush || call == TSaveCall::Close) {
        QVERIFY(!calls.contains(TSaveCall::Rename));
        QVERIFY(!calls.contains(TSaveCall::RenameNoReplace));
    }
    // An empty result does not tell a missing file from an empty one, so the listing on the next
    // line settles that nothing was created.
    QCOMPARE(readFile(path), existing ? Earlier : QByteArray());
    QCOMPARE(entriesIn(dir.path()), existing ? QStringList{"TNR_save.ess"} : QStringList());
}

void TestWindowsSave::replacingWithoutMergeSaysWhatWasNotKept()
{
    // ReplaceFileW keeps the replaced file's ACL and attributes, which Wine does not show; a
    // file system without it gets the plain rename, and the report says what that lost.
    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    QVERIFY(writeFile(path, Earlier));
    // The error decides the outcome: ERROR_NOT_SUPPORTED from Rename leads to the plain rename and
    // a report, while ERROR_ACCESS_DENIED from the same call ends the save in
    // failedCallLeavesThePathAsItWas().
    saveTestHooks().call = [](TSaveCall call) {
        return call == TSaveCall::Rename ? int(ERROR_NOT_SUPPORTED) : 0;
    };
    const TSaveReport report = saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                                                  optionsFor(TReplaceMode::ReplaceExisting));
    QCOMPARE(report.notKept, (QStringList{"ACL", "attributes"}));
    QCOMPARE(readFile(path), Savegame);
    QCOMPARE(entriesIn(dir.path()), QStringList{"TNR_save.ess"});

    // With the hook gone the same save takes the ordinary way and has nothing to report. It writes
    // the earlier contents back, so the comparison cannot pass on what the first save left.
    saveTestHooks() = {};
    const TSaveReport merged = saveFileAtomically(path, Earlier.constData(), Earlier.size(),
                                                  optionsFor(TReplaceMode::ReplaceExisting));
    QCOMPARE(merged.notKept, QStringList());
    QCOMPARE(readFile(path), Earlier);
}

void TestWindowsSave::wideAndLongNamesAreKept_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    // Two folders of 120 characters and a separator make 241; with another separator and the 44
    // characters of the name that is 286, beyond MAX_PATH (260) even before the temporary folder's
    // own path is added. Each part alone stays below the 255 units a file system allows for one
    // name.
    const QString longFolder = QString(120, u'd') + "/" + QString(120, u'e');
    QTest::newRow("letters beyond Latin-1") << QString() << QStringLiteral("\u00e9\u4e2d.ess");
    QTest::newRow("a pair of surrogates") << QString() << QString::fromUcs4(U"\U0001F600.ess");
    QTest::newRow("beyond MAX_PATH") << longFolder << QString(40, u'n') + ".ess";
    // The lone half is added as a QChar because a string literal may not name a surrogate with an
    // escape.
    QTest::newRow("a surrogate without its pair")
        << QString() << QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(".ess");
}

void TestWindowsSave::wideAndLongNamesAreKept()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QString where = folder.isEmpty() ? dir.path() : dir.filePath(folder);
    // The folder exists already, so ERROR_ALREADY_EXISTS is the expected answer; it shows that the
    // prefixed form of the path reaches the same folder. The prefix turns off the system's own
    // tidying of paths, which is why wide() has to turn each slash into a backslash first.
    QVERIFY(CreateDirectoryW(wide("\\\\?\\" + dir.path()).c_str(), nullptr) != 0 ||
            GetLastError() == ERROR_ALREADY_EXISTS);
    if (!folder.isEmpty()) {
        QString made = dir.path();
        // CreateDirectoryW makes just the last part of a path, so the folders are made one level
        // at a time, with the prefix to get past the length limit.
        for (const QString &part : folder.split('/')) {
            made += "/" + part;
            QVERIFY(CreateDirectoryW(wide("\\\\?\\" + made).c_str(), nullptr) != 0);
        }
    }
    const QString path = where + "/" + name;
    QVERIFY(path.size() > MAX_PATH || folder.isEmpty());
    // The name the calls are given holds every unit of the name, the prefix before it.
    const std::wstring given = systemPath(path);
    QVERIFY(given.rfind(L"\\\\?\\", 0) == 0);
    // mid(4) drops the four units of the prefix; the rest must equal the path unit for unit.
    QCOMPARE(fromWide(given.c_str()).mid(4), QDir::toNativeSeparators(path));
    // Skipped here and not earlier, so that the conversion of the name is still checked under
    // Wine.
    if (holdsLoneSurrogate(name) && runsUnderWine())
        QSKIP("Wine keeps names in UTF-8 on the Linux file system, which holds no lone surrogate");
    saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                       optionsFor(TReplaceMode::KeepExisting));
    QCOMPARE(QByteArray(loadFile(path, 1 << 20).data(), Savegame.size()), Savegame);
    // The second save must find the first one's file under the same name. If a unit were lost on
    // the way to the check or to the naming, this save could go through beside it.
    QVERIFY_THROWS_EXCEPTION(TFileExistsError,
                             saveFileAtomically(path, Earlier.constData(), Earlier.size(),
                                                optionsFor(TReplaceMode::KeepExisting)));
    // The name the system lists is the very name given.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wide("\\\\?\\" + path).c_str(), &found);
    QVERIFY(search != INVALID_HANDLE_VALUE);
    FindClose(search);
    // cFileName holds the last part of the path alone, so it is compared with the name.
    QCOMPARE(QString::fromWCharArray(found.cFileName), name);
}

void TestWindowsSave::consoleEventRemovesTheTemporaryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    QStringList whileWritten;
    // The listing has to be taken before the event, since the handler removes the file it is to
    // show. The handler runs inside the Write call, with the save half done.
    saveTestHooks().call = [&](TSaveCall call) {
        if (call == TSaveCall::Write) {
            whileWritten = entriesIn(dir.path());
            // What the system does on Ctrl-C or the console's close, on its own thread.
            handleConsoleEventForTest(CTRL_C_EVENT);
        }
        return 0;
    };
    // The program would end right after the handler; the save that goes on finds its copy gone.
    QVERIFY_THROWS_EXCEPTION(TFileWriteError,
                             saveFileAtomically(path, Savegame.constData(), Savegame.size(),
                                                optionsFor(TReplaceMode::KeepExisting)));
    QCOMPARE(whileWritten.size(), 1);
    // The temporary file lies in the target's own folder and carries the target's name between two
    // full stops, with more after it.
    QVERIFY2(whileWritten.front().startsWith(".TNR_save.ess."), qPrintable(whileWritten.front()));
    QCOMPARE(entriesIn(dir.path()), QStringList());
}

void TestWindowsSave::fileOpenForWritingIsNotRead_data()
{
    // The column is unsigned because GENERIC_READ is 0x80000000, more than a signed int holds.
    QTest::addColumn<uint>("access");
    QTest::addColumn<bool>("refused");

    QTest::newRow("another program writes it") << uint(GENERIC_WRITE) << true;
    QTest::newRow("another program reads it") << uint(GENERIC_READ) << false;
}

void TestWindowsSave::fileOpenForWritingIsNotRead()
{
    QFETCH(uint, access);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QVERIFY(writeFile(path, Savegame));
    // The holder shares everything, so it forbids the reader nothing itself. Whether the file is
    // refused then depends on loadFile() and on the access already held.
    const THeldFile held(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    QVERIFY(held.isOpen());
    try {
        const TImageBuffer image = loadFile(path, 1 << 20);
        QVERIFY2(!refused, "a file open for writing was read");
        QCOMPARE(QByteArray(image.data(), image.size()), Savegame);
    } catch (const TFileOpenError &error) {
        QVERIFY2(refused, qPrintable(error.message()));
        // The message shows the path with backslashes, as Windows users write it, and without the
        // prefix used for the system calls.
        QCOMPARE(error.message(), "Cannot open file " + QDir::toNativeSeparators(path));
    }
}

QTEST_GUILESS_MAIN(TestWindowsSave)
#include "tst_windowssave.moc"
