// SPDX-License-Identifier: MIT
#include "tests/fixtures/forkedchild.h"
#include "tests/fixtures/otheruser.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testfiles.h"
#include "toolkit/core/atomicsave.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/memorystream.h"

// Qt
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>
// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Two texts that differ, so that reading a path back tells whether it holds the new copy or what
// stood there before.
const QByteArray Savegame("TES4SAVEGAME the repaired copy");
const QByteArray Earlier("the earlier copy");

// The POSIX calls below take bytes, not a QString. The returned array is a temporary that lives to
// the end of the full expression, so its constData() may be passed straight to a call but not be
// stored.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statusOf(const QString &path)
{
    struct stat status
    {};
    // lstat() looks at a link itself, not at its target. When it fails the zeroed structure is
    // returned, so a missing file shows as mode 0 and inode 0.
    lstat(native(path).constData(), &status);
    return status;
}

QStringList entriesIn(const QString &folder)
{
    // Hidden brings in names with a leading dot, such as a leftover temporary file, and System
    // brings in links to nothing. The list is sorted by name, which the comparisons with literal
    // lists rely on.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The value of an extended attribute; empty when the file has none of that name.
QByteArray attribute(const QString &path, const char *name)
{
    char value[256];
    // A value longer than the 256 bytes makes the call fail, so it also reads as empty. The
    // longest one used here is the ACL of 44 bytes.
    const ssize_t size = lgetxattr(native(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, size);
}

// An access ACL as the system stores it: owner rw, user 4321 rw, group r, mask rw, others none.
QByteArray accessAcl()
{
    // Two 16-bit fields and one 32-bit field fill 8 bytes without padding, so the structure can be
    // appended as it lies in memory. With the 4 bytes of the version in front, five entries make
    // 44 bytes.
    struct Entry
    {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    };
    const quint32 version = 2;
    const std::vector<Entry> entries = {
        {0x01, 6, quint32(-1)}, {0x02, 6, 4321},        {0x04, 4, quint32(-1)},
        {0x10, 6, quint32(-1)}, {0x20, 0, quint32(-1)},
    };
    QByteArray blob(reinterpret_cast<const char *>(&version), 4);
    for (const Entry &entry : entries)
        blob.append(reinterpret_cast<const char *>(&entry), sizeof entry);
    return blob;
}

// Sets the umask for one test and puts the old one back.
class TUmask
{
public:
    // umask() can only be read by setting it, and the value it returns is the one to restore. The
    // mask belongs to the whole process, so the destructor matters also when a failed QCOMPARE
    // returns early from a test.
    explicit TUmask(mode_t mask) : FPrevious(umask(mask)) {}
    // A copy would put the old mask back at the end of its own life, while the original is still
    // meant to be in force.
    TUmask(const TUmask &) = delete;
    TUmask &operator=(const TUmask &) = delete;
    ~TUmask() { umask(FPrevious); }

private:
    mode_t FPrevious;
};

// Saves the image through the stream, as the window and the command line do; the error text,
// or empty on success.
QString saveAs(const TMemoryStream &stream, const QString &path, TReplaceMode mode,
               TSaveReport *report = nullptr)
{
    // Turning the exception into text lets a test compare success and failure with one QCOMPARE.
    // On failure the caller's report is left as it was, so a fresh one still has an empty notKept.
    try {
        const TSaveReport made = stream.SaveToFile(path, mode);
        if (report)
            *report = made;
        return {};
    } catch (const TError &error) {
        return error.message();
    }
}

TMemoryStream imageOf(const QByteArray &bytes)
{
    // The stream holds bytes without having loaded a file, so there is no savegame whose
    // permission bits or identity a save could go by. Tests that need those call LoadFromFile()
    // instead.
    TMemoryStream stream;
    stream.Write(bytes.constData(), qint32(bytes.size()));
    return stream;
}

// The two ways a copy is written: into an unnamed temporary file, and, where the file system has
// none, into a hidden named one.
const bool Named[] = {false, true};

// What another program does to the savegame between its load and the save in place.
enum class TMeanwhile
{
    Nothing,
    // Only makes sense for a savegame opened through a link, as the change removes the path and
    // creates a link in its place.
    LinkPointedElsewhere,
    // A new file is renamed over the name, so the path stays valid while the file behind it is
    // another one.
    FileReplaced,
    FileRemoved,
};

// When it does it.
enum class TWhen
{
    // After the stream has loaded the file, but before SaveToFile() is called.
    BeforeTheSave,
    // Made from the beforeNaming hook, which runs inside the save, before the copy gets the name.
    WhileWriting,
    AsTheCopyTakesTheName, // right before the call that puts the copy in the savegame's place
};

} // namespace

// QTest::addColumn() and QFETCH need a metatype for these types. The macro has to stand outside
// any namespace and ahead of the first use as a column.
Q_DECLARE_METATYPE(TMeanwhile)
Q_DECLARE_METATYPE(TWhen)
Q_DECLARE_METATYPE(TReplaceMode)
Q_DECLARE_METATYPE(TSaveCall)
Q_DECLARE_METATYPE(std::vector<TSaveCall>)

class TestAtomicSave : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, and for tests with data after each row, also
    // when the row failed or was skipped.
    void cleanup();

    // A slot ending in _data only fills a table; Qt Test runs the slot of the same name without
    // the ending once for each row.
    void linksAreFollowedOnlyWhereTheSystemWould_data();
    void linksAreFollowedOnlyWhereTheSystemWould();
    void danglingLinkIsNeverFollowed_data();
    void danglingLinkIsNeverFollowed();
    void inPlaceReplacesOnlyTheLoadedFile_data();
    void inPlaceReplacesOnlyTheLoadedFile();
    void fileThatCannotBePutBackIsKept_data();
    void fileThatCannotBePutBackIsKept();
    void newCopyTakesTheSavegamesBitsLessTheUmask_data();
    void newCopyTakesTheSavegamesBitsLessTheUmask();
    void replacedFileKeepsItsBitsWhole_data();
    void replacedFileKeepsItsBitsWhole();
    void replacedFileKeepsOwnerAclAndAttributes();
    void otherUserCannotKeepTheOwner();
    void modeTheFileSystemCannotTakeIsNamed_data();
    void modeTheFileSystemCannotTakeIsNamed();
    void readOnlyFileIsRefused_data();
    void readOnlyFileIsRefused();
    void failedCallLeavesThePathAsItWas_data();
    void failedCallLeavesThePathAsItWas();
    void callsComeInTheDurableOrder_data();
    void callsComeInTheDurableOrder();
    void copyWithHolesKeepsItsBytes_data();
    void copyWithHolesKeepsItsBytes();
    void freeNameIsReservedWhereNoLinkWorks_data();
    void freeNameIsReservedWhereNoLinkWorks();
    void signalRemovesTheNamedTemporary_data();
    void signalRemovesTheNamedTemporary();
    void signalAtAnyStepLeavesNoNameBehind_data();
    void signalAtAnyStepLeavesNoNameBehind();
};

void TestAtomicSave::cleanup()
{
    // The hooks are shared by the whole program, and the lambdas put there capture locals of a
    // test by reference. Left in place they would refer to variables that are gone, and inject
    // errors into the next test.
    saveTestHooks() = TSaveTestHooks();
}

// A link at the output in a folder that everyone may write, sticky as /tmp is.
void TestAtomicSave::linksAreFollowedOnlyWhereTheSystemWould_data()
{
    QTest::addColumn<bool>("linkOfOther");   // the link belongs to another user
    QTest::addColumn<bool>("folderOfOther"); // so does the folder it stands in
    QTest::addColumn<mode_t>("folderMode");
    QTest::addColumn<bool>("followed");

    // Together the rows give the rule: in a folder that is both sticky and writable by everyone, a
    // link is followed if it belongs to the caller or to the folder's owner. Where the folder
    // lacks the sticky bit (0777) or others cannot write to it (0755), the link's owner does not
    // matter.
    QTest::newRow("own link in a shared folder") << false << false << mode_t(01777) << true;
    QTest::newRow("another user's link in a shared folder")
        << true << false << mode_t(01777) << false;
    QTest::newRow("another user's link in that user's shared folder")
        << true << true << mode_t(01777) << true;
    QTest::newRow("another user's link in a folder without the sticky bit")
        << true << false << mode_t(0777) << true;
    QTest::newRow("another user's link in a private folder")
        << true << false << mode_t(0755) << true;
}

void TestAtomicSave::linksAreFollowedOnlyWhereTheSystemWould()
{
    QFETCH(bool, linkOfOther);
    QFETCH(bool, folderOfOther);
    QFETCH(mode_t, folderMode);
    QFETCH(bool, followed);

    const std::optional<TOtherUser> other = otherUser();
    // Only rows that hand something to another user need one; the row with the caller's own link
    // runs without root as well.
    if ((linkOfOther || folderOfOther) && !other)
        QSKIP("another user's link needs a test that runs as root");
    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString shared = dir.filePath("shared");
        const QString target = dir.filePath("mine.ess");
        const QString path = shared + "/TNR_x.ess";
        QVERIFY(QDir().mkdir(shared));
        // mkdir() leaves the mode to the umask, so the wanted bits, the sticky one among them, are
        // set explicitly.
        QCOMPARE(chmod(native(shared).constData(), folderMode), 0);
        QVERIFY(writeFile(target, Earlier));
        QVERIFY(QFile::link(target, path));
        // lchown() changes the owner of the link itself; chown() would follow it and change the
        // target.
        if (linkOfOther)
            QCOMPARE(lchown(native(path).constData(), other->uid, other->gid), 0);
        if (folderOfOther)
            QCOMPARE(chown(native(shared).constData(), other->uid, other->gid), 0);

        const QString error = saveAs(imageOf(Savegame), path, TReplaceMode::ReplaceExisting);
        // When the link is followed, the copy replaces mine.ess and the link stays a link. When it
        // is not, the target still holds the earlier bytes. Both folders are listed afterwards,
        // since a temporary file could be left beside the link or beside the target.
        QCOMPARE(error, followed ? QString() : path + " is a symbolic link owned by another user");
        QCOMPARE(readFile(target), followed ? Savegame : Earlier);
        QCOMPARE(entryKind(path), QStringLiteral("symbolic link"));
        QCOMPARE(entriesIn(shared), QStringList{"TNR_x.ess"});
        QCOMPARE(entriesIn(dir.path()), (QStringList{"mine.ess", "shared"}));
    }
}

void TestAtomicSave::danglingLinkIsNeverFollowed_data()
{
    QTest::addColumn<QStringList>("links"); // each names the next; the last names nothing
    QTest::addColumn<TReplaceMode>("mode");

    QTest::newRow("replacing") << QStringList{"missing.ess"} << TReplaceMode::ReplaceExisting;
    QTest::newRow("replacing, through a chain of links")
        << QStringList{"middle.ess", "missing.ess"} << TReplaceMode::ReplaceExisting;
    QTest::newRow("in place") << QStringList{"missing.ess"} << TReplaceMode::ReplaceLoadedFile;
}

void TestAtomicSave::danglingLinkIsNeverFollowed()
{
    QFETCH(QStringList, links);
    QFETCH(TReplaceMode, mode);

    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        QString from = path;
        // Builds the chain from the front. For middle.ess and missing.ess, copy.ess first points
        // to middle.ess, then middle.ess points to missing.ess, which is not created. The names
        // are relative and resolve in the folder of the link.
        for (const QString &next : links) {
            QVERIFY(QFile::link(next, from));
            from = dir.filePath(next);
        }
        const QStringList before = entriesIn(dir.path());

        const QString error = saveAs(imageOf(Savegame), path, mode);
        QCOMPARE(error, "Cannot replace " + path + ": it is a symbolic link to nothing");
        // Writing through the link would create this file, so its absence shows that the save
        // stopped before that. The listing then confirms that the links are still there and
        // nothing was added.
        QVERIFY(!QFile::exists(dir.filePath("missing.ess")));
        QCOMPARE(entriesIn(dir.path()), before);
    }
}

void TestAtomicSave::inPlaceReplacesOnlyTheLoadedFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<TMeanwhile>("meanwhile");
    QTest::addColumn<TWhen>("when");

    // Rows differ in what changes and at which moment. A link is pointed elsewhere only where
    // throughLink is true, and Nothing has to succeed, so the refusals in the other rows are due
    // to the change.
    QTest::newRow("unchanged") << false << TMeanwhile::Nothing << TWhen::BeforeTheSave;
    QTest::newRow("unchanged, through a link")
        << true << TMeanwhile::Nothing << TWhen::BeforeTheSave;
    QTest::newRow("link pointed elsewhere")
        << true << TMeanwhile::LinkPointedElsewhere << TWhen::BeforeTheSave;
    QTest::newRow("link pointed elsewhere while the copy was written")
        << true << TMeanwhile::LinkPointedElsewhere << TWhen::WhileWriting;
    QTest::newRow("file replaced by another")
        << false << TMeanwhile::FileReplaced << TWhen::BeforeTheSave;
    QTest::newRow("file replaced while the copy was written")
        << false << TMeanwhile::FileReplaced << TWhen::WhileWriting;
    QTest::newRow("file replaced as the copy takes its name")
        << false << TMeanwhile::FileReplaced << TWhen::AsTheCopyTakesTheName;
    QTest::newRow("file replaced through a link as the copy takes its name")
        << true << TMeanwhile::FileReplaced << TWhen::AsTheCopyTakesTheName;
    QTest::newRow("file removed") << false << TMeanwhile::FileRemoved << TWhen::BeforeTheSave;
    QTest::newRow("file removed as the copy takes its name")
        << false << TMeanwhile::FileRemoved << TWhen::AsTheCopyTakesTheName;
}

void TestAtomicSave::inPlaceReplacesOnlyTheLoadedFile()
{
    QFETCH(bool, throughLink);
    QFETCH(TMeanwhile, meanwhile);
    QFETCH(TWhen, when);

    // Where the file system cannot exchange two names, the copy is renamed over the savegame
    // right after the last look, and a file put there in that moment is not seen.
    const bool withoutExchangeToo = when != TWhen::AsTheCopyTakesTheName;
    // Covers both kinds of temporary file with and without an exchange of names. Rows that change
    // the file at the last call run only the first two pairs, where the exchange is available to
    // reveal the change.
    for (const auto &[named, withoutExchange] :
         {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        if (withoutExchange && !withoutExchangeToo)
            continue;
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString savegame = dir.filePath("save.ess");
        const QString other = dir.filePath("other.ess");
        const QString path = throughLink ? dir.filePath("link.ess") : savegame;
        QVERIFY(writeFile(savegame, Earlier));
        QVERIFY(writeFile(other, "another file"));
        if (throughLink)
            QVERIFY(QFile::link("save.ess", path));
        TMemoryStream stream;
        // Loading through the path gives the save a file to compare with later. The one-byte write
        // then overwrites the first byte, so "the earlier copy" becomes "Xhe earlier copy" and a
        // completed save can be told from an untouched file.
        stream.LoadFromFile(path);
        stream.Write("X", 1);

        // Tells whether the change itself worked, so that a failed set-up is not mistaken for a
        // correct refusal.
        const auto change = [&] {
            switch (meanwhile) {
            case TMeanwhile::Nothing:
                return true;
            case TMeanwhile::LinkPointedElsewhere:
                return QFile::remove(path) && QFile::link("other.ess", path);
            case TMeanwhile::FileReplaced:
                // rename() puts the new file at the name in one step and uses up new.ess, which is
                // why that name is absent from the expected listing.
                return writeFile(dir.filePath("new.ess"), "a newer copy") &&
                       rename(native(dir.filePath("new.ess")).constData(),
                              native(savegame).constData()) == 0;
            case TMeanwhile::FileRemoved:
                return QFile::remove(savegame);
            }
            return false;
        };
        bool changed = false;
        // One save can reach a replacing call more than once, for example when it exchanges the
        // files back. The flag limits the other program's change to the first of them.
        bool done = false;
        if (when == TWhen::WhileWriting)
            saveTestHooks().beforeNaming = [&] { changed = change(); };
        else if (when == TWhen::BeforeTheSave)
            changed = change();
        // The hook is asked before a call is made: 0 lets the call go ahead, an errno value makes
        // it fail with that error. A change made in here therefore falls between the save's last
        // look at the file and the replacement.
        saveTestHooks().call = [&](TSaveCall call) {
            const bool replacing = call == TSaveCall::Exchange || call == TSaveCall::Rename;
            if (replacing && when == TWhen::AsTheCopyTakesTheName && !done) {
                done = true;
                changed = change();
            }
            // EINVAL is what renameat2() gives where a file system does not support the flag, so
            // the save takes its way without an exchange.
            return withoutExchange && call == TSaveCall::Exchange ? EINVAL : 0;
        };

        const QString error = saveAs(stream, path, TReplaceMode::ReplaceLoadedFile);
        // Checked after the save, because two of the three moments lie inside it; a hook that did
        // not run leaves this false.
        QVERIFY(changed);
        QCOMPARE(error, meanwhile == TMeanwhile::Nothing
                            ? QString()
                            : path + " changed while it was repaired; nothing written");
        QCOMPARE(readFile(other), QByteArray("another file"));
        const QByteArray patched = "X" + Earlier.mid(1);
        // Whatever the other program put there survives: the newer copy stays, a removed file
        // stays removed and reads as empty, and a link pointed elsewhere leaves the old savegame
        // alone. Only the unchanged case has the patched byte.
        QCOMPARE(readFile(savegame), meanwhile == TMeanwhile::Nothing        ? patched
                                     : meanwhile == TMeanwhile::FileReplaced ? "a newer copy"
                                     : meanwhile == TMeanwhile::FileRemoved  ? QByteArray()
                                                                             : Earlier);
        // In the order of the sorted listing. The savegame is last and goes when it was removed;
        // the link sorts before both and is put in front.
        QStringList expected{"other.ess", "save.ess"};
        if (meanwhile == TMeanwhile::FileRemoved)
            expected.removeLast();
        if (throughLink)
            expected.prepend("link.ess");
        QCOMPARE(entriesIn(dir.path()), expected);
    }
}

// The file found at the savegame's name as the copy took it cannot be put back, or what comes
// back is not the copy, as where another program keeps exchanging the savegame with a file of
// its own: whatever the temporary name holds then stays there, and the error names it.
void TestAtomicSave::fileThatCannotBePutBackIsKept_data()
{
    QTest::addColumn<bool>("exchangedAgain"); // or the exchange back fails
    QTest::newRow("the exchange back fails") << false;
    QTest::newRow("another program exchanges the names again") << true;
}

// Three contents move between three names. Before our first exchange the other program swaps
// save.ess and other.ess, so our exchange leaves the copy at save.ess and "another file" at the
// temporary name. That is not the loaded file, so the save tries a second exchange to undo the
// first; the two rows differ in what becomes of it.
void TestAtomicSave::fileThatCannotBePutBackIsKept()
{
    QFETCH(bool, exchangedAgain);

    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString savegame = dir.filePath("save.ess");
        const QString other = dir.filePath("other.ess");
        QVERIFY(writeFile(savegame, Earlier));
        QVERIFY(writeFile(other, "another file"));
        TMemoryStream stream;
        stream.LoadFromFile(savegame);
        stream.Write("X", 1);
        const QByteArray copy = "X" + Earlier.mid(1);
        // Another program's exchange of the savegame with its file, right before each of ours.
        int exchanges = 0;
        saveTestHooks().call = [&](TSaveCall call) {
            if (call != TSaveCall::Exchange)
                return 0;
            // The second exchange is the one that would put the file back. Failing it with EIO
            // leaves the copy at save.ess and "another file" under the temporary name.
            if (++exchanges == 2 && !exchangedAgain)
                return EIO;
            // With exchangedAgain this also runs before the second exchange: save.ess gets the
            // earlier savegame and other.ess the copy. Our exchange then returns "another file" to
            // save.ess and brings the earlier savegame, not the copy, to the temporary name.
            return renameat2(AT_FDCWD, native(savegame).constData(), AT_FDCWD,
                             native(other).constData(), RENAME_EXCHANGE) == 0
                       ? 0
                       : ENOENT;
        };

        const QString error = saveAs(stream, savegame, TReplaceMode::ReplaceLoadedFile);
        const QStringList entries = entriesIn(dir.path());
        QCOMPARE(entries.size(), 3);
        // The leading dot sorts first, so the first entry is the temporary one. It has a name in
        // both passes, since an exchange needs two names even when the copy began as an unnamed
        // file.
        QVERIFY2(entries.first().startsWith(".save.ess."), qPrintable(entries.first()));
        const QString kept = dir.filePath(entries.first());
        // The system's error text is added only where the exchange back failed; where it succeeded
        // but brought the wrong file, there is no errno to report.
        QCOMPARE(error, savegame +
                            " changed while it was repaired, and the file found there could not "
                            "be put back: it is now " +
                            kept + (exchangedAgain ? "" : " (Input/output error)"));
        // Every file is still there: the savegame as it was, the other program's file and the
        // copy, under one name or another.
        QCOMPARE(readFile(kept), exchangedAgain ? Earlier : QByteArray("another file"));
        QCOMPARE(readFile(savegame), exchangedAgain ? QByteArray("another file") : copy);
        QCOMPARE(readFile(other), exchangedAgain ? copy : Earlier);
    }
}

void TestAtomicSave::newCopyTakesTheSavegamesBitsLessTheUmask_data()
{
    QTest::addColumn<mode_t>("savegame");
    QTest::addColumn<mode_t>("mask");
    QTest::addColumn<mode_t>("copy");

    // The copy's bits are the savegame's with those of the umask taken out: 0664 under 077 gives
    // 0600, and 0750 under 022 stays 0750. The umask cannot add bits, so 0600 stays private under
    // 000. Setuid, setgid and sticky bits are dropped even with an empty umask: 07755 gives 0755.
    QTest::newRow("private savegame") << mode_t(0600) << mode_t(022) << mode_t(0600);
    QTest::newRow("private savegame under umask 000") << mode_t(0600) << mode_t(0) << mode_t(0600);
    QTest::newRow("shared savegame under a strict umask")
        << mode_t(0664) << mode_t(077) << mode_t(0600);
    QTest::newRow("executable bits kept") << mode_t(0750) << mode_t(022) << mode_t(0750);
    QTest::newRow("setuid and sticky bits never") << mode_t(07755) << mode_t(0) << mode_t(0755);
}

void TestAtomicSave::newCopyTakesTheSavegamesBitsLessTheUmask()
{
    QFETCH(mode_t, savegame);
    QFETCH(mode_t, mask);
    QFETCH(mode_t, copy);

    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString source = dir.filePath("save.ess");
        const QString path = dir.filePath("TNR_save.ess");
        QVERIFY(writeFile(source, Earlier));
        QCOMPARE(chmod(native(source).constData(), savegame), 0);
        TMemoryStream stream;
        // The bits come from the file loaded here, not from the output path, which does not exist
        // yet.
        stream.LoadFromFile(source);
        const TUmask umaskForTheTest(mask);

        QCOMPARE(saveAs(stream, path, TReplaceMode::KeepExisting), QString());
        // The mask 07777 keeps the setuid, setgid and sticky bits in the comparison, so a copy
        // that wrongly carried one would fail.
        QCOMPARE(statusOf(path).st_mode & 07777, copy);
    }
}

void TestAtomicSave::replacedFileKeepsItsBitsWhole_data()
{
    QTest::addColumn<mode_t>("existing");
    QTest::addColumn<mode_t>("kept");

    // With the umask applied, 0755 under 077 would come out as 0700 and 0604 as 0600. A file that
    // is replaced keeps its own bits instead, except for the setuid bit.
    QTest::newRow("0755 under umask 077") << mode_t(0755) << mode_t(0755);
    QTest::newRow("0604 under umask 077") << mode_t(0604) << mode_t(0604);
    QTest::newRow("setuid bit left out") << mode_t(04755) << mode_t(0755);
}

void TestAtomicSave::replacedFileKeepsItsBitsWhole()
{
    QFETCH(mode_t, existing);
    QFETCH(mode_t, kept);

    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString path = dir.filePath("TNR_save.ess");
        QVERIFY(writeFile(path, Earlier));
        QCOMPARE(chmod(native(path).constData(), existing), 0);
        const TUmask umaskForTheTest(077);

        // The image was not loaded from a file, so the expected bits can only come from the file
        // being replaced.
        QCOMPARE(saveAs(imageOf(Savegame), path, TReplaceMode::ReplaceExisting), QString());
        QCOMPARE(readFile(path), Savegame);
        QCOMPARE(statusOf(path).st_mode & 07777, kept);
    }
}

void TestAtomicSave::replacedFileKeepsOwnerAclAndAttributes()
{
    const bool asRoot = geteuid() == 0;
    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString path = dir.filePath("save.ess");
        // A second name for the old file. It shows afterwards that the save made a new file, and
        // it keeps the old inode in use so that its number cannot be given to the copy.
        const QString hardLink = dir.filePath("hard link.ess");
        QVERIFY(writeFile(path, Earlier));
        QCOMPARE(chmod(native(path).constData(), 0640), 0);
        QCOMPARE(link(native(path).constData(), native(hardLink).constData()), 0);
        // Only root may give a file away. Run by another user, the test still compares owner and
        // group, but they are the caller's own.
        if (asRoot)
            QCOMPARE(chown(native(path).constData(), 1234, 1234), 0);
        const QByteArray acl = accessAcl();
        // Either attribute may be refused by the file system. The test goes on with whichever was
        // taken and skips only when neither was.
        const bool hasAcl = setxattr(native(path).constData(), "system.posix_acl_access",
                                     acl.constData(), std::size_t(acl.size()), 0) == 0;
        const bool hasNote = setxattr(native(path).constData(), "user.note", "kept", 4, 0) == 0;
        if (!hasAcl && !hasNote)
            QSKIP("this file system takes neither ACLs nor user attributes");
        // Taken after the attributes are set, because an ACL changes the mode: the group bits then
        // show the ACL's mask, so 0640 becomes 0660 here.
        const struct stat before = statusOf(path);
        TMemoryStream stream;
        stream.LoadFromFile(path);

        TSaveReport report;
        QCOMPARE(saveAs(stream, path, TReplaceMode::ReplaceLoadedFile, &report), QString());
        QCOMPARE(report.notKept, QStringList());
        QCOMPARE(readFile(path), Earlier);
        const struct stat after = statusOf(path);
        // A different inode means the file was replaced, not rewritten, so the owner, mode and
        // attributes compared next had to be carried over to the new file.
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (hasAcl)
            QCOMPARE(attribute(path, "system.posix_acl_access"), acl);
        if (hasNote)
            QCOMPARE(attribute(path, "user.note"), QByteArray("kept"));
        // The other name keeps the old file, as after any editor's save.
        QCOMPARE(statusOf(hardLink).st_ino, before.st_ino);
        // The old file had two names before the save and has one now, as path moved on to the new
        // file.
        QCOMPARE(statusOf(hardLink).st_nlink, nlink_t(1));
    }
    // Placed after the loop, so the checks above have run by then; the skip only records that the
    // owner part was not really put to the test.
    if (!asRoot)
        QSKIP("the owner of another user is kept only where the test runs as root");
}

void TestAtomicSave::otherUserCannotKeepTheOwner()
{
    const std::optional<TOtherUser> other = otherUser();
    if (!other)
        QSKIP("acting as another user needs a test that runs as root");
    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    // QTemporaryDir makes a folder that only its owner may enter. The other user has to get in and
    // create the temporary file there.
    QCOMPARE(chmod(native(dir.path()).constData(), 0777), 0);
    QVERIFY(writeFile(path, Earlier));
    QCOMPARE(chmod(native(path).constData(), 0666), 0);

    // The code that runs as the other user reports by number: 1 for a failed save, 2 for a report
    // that names something else than group and owner, 0 for the expected result. The checks on the
    // file are made by the test itself afterwards.
    const int result = runAsUser(*other, [&] {
        const TMemoryStream stream = imageOf(Savegame);
        TSaveReport report;
        if (!saveAs(stream, path, TReplaceMode::ReplaceExisting, &report).isEmpty())
            return 1;
        return report.notKept == QStringList{"group", "owner"} ? 0 : 2;
    });
    QCOMPARE(result, 0);
    QCOMPARE(readFile(path), Savegame);
    // The replacement belongs to the user who saved it, as only root could have given it to the
    // former owner. The permission bits are kept all the same.
    QCOMPARE(statusOf(path).st_uid, other->uid);
    QCOMPARE(statusOf(path).st_mode & 0777, mode_t(0666));
}

// FAT, and FUSE file systems without chmod, refuse permission bits: the copy is saved all the
// same, and the report names what it could not keep.
void TestAtomicSave::modeTheFileSystemCannotTakeIsNamed_data()
{
    QTest::addColumn<mode_t>("existing");
    QTest::addColumn<int>("error"); // of the call that sets the bits
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("notKept");

    const QStringList mode{"mode"};
    // The existing file has 0600 and the new copy starts with 0644, so the save must change the
    // mode and meets the injected error. These three errors mean that the file system or the
    // system will not take the bits, and cost only an entry in notKept.
    QTest::newRow("not implemented") << mode_t(0600) << ENOSYS << QString() << mode;
    QTest::newRow("not permitted") << mode_t(0600) << EPERM << QString() << mode;
    QTest::newRow("not supported") << mode_t(0600) << EOPNOTSUPP << QString() << mode;
    // The copy already has the 0644 it needs, so the mode is not changed, the injected error does
    // not strike, and nothing is reported.
    QTest::newRow("the bits the copy has already: not set again")
        << mode_t(0644) << ENOSYS << QString() << QStringList();
    // EIO is not a plain refusal of the bits, so the save fails and the old file stays. The %1 is
    // filled with the path in the test, as the folder is not known here.
    QTest::newRow("an input/output error fails the save")
        << mode_t(0600) << EIO << "Cannot create file %1: Input/output error" << QStringList();
}

void TestAtomicSave::modeTheFileSystemCannotTakeIsNamed()
{
    QFETCH(mode_t, existing);
    QFETCH(int, error);
    QFETCH(QString, failure);
    QFETCH(QStringList, notKept);

    // A copy of no loaded file is made with 0666 less the umask, 0644.
    const TUmask umaskForTheTest(022);
    QTemporaryDir dir;
    const QString path = dir.filePath("save.ess");
    QVERIFY(writeFile(path, Earlier));
    QCOMPARE(chmod(native(path).constData(), existing), 0);
    saveTestHooks().call = [&](TSaveCall call) {
        return call == TSaveCall::ChangeMode ? error : 0;
    };

    TSaveReport report;
    QCOMPARE(saveAs(imageOf(Savegame), path, TReplaceMode::ReplaceExisting, &report),
             failure.isEmpty() ? QString() : failure.arg(path));
    // A failed save does not fill in the report, so an empty list is expected there too.
    QCOMPARE(report.notKept, notKept);
    QCOMPARE(readFile(path), failure.isEmpty() ? Savegame : Earlier);
    QCOMPARE(entriesIn(dir.path()), QStringList{"save.ess"});
}

void TestAtomicSave::readOnlyFileIsRefused_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<bool>("asOtherUser"); // or as the one who runs the test, its owner
    QTest::addColumn<bool>("written");

    // As root every write permission check passes; the owner's write bit still counts.
    QTest::newRow("read-only file of the caller") << mode_t(0444) << false << false;
    // Everyone else may write this file, but for its owner the owner's bits decide, and those
    // allow only reading.
    QTest::newRow("owner may only read") << mode_t(0466) << false << false;
    QTest::newRow("another user's file that only its owner may write")
        << mode_t(0644) << true << false;
    QTest::newRow("another user's read-only file") << mode_t(0444) << true << false;
    // The one row that is written: the file belongs to someone else, but its bits let others
    // write.
    QTest::newRow("another user's file that everyone may write") << mode_t(0666) << true << true;
}

void TestAtomicSave::readOnlyFileIsRefused()
{
    QFETCH(mode_t, mode);
    QFETCH(bool, asOtherUser);
    QFETCH(bool, written);

    const std::optional<TOtherUser> other = otherUser();
    if (asOtherUser && !other)
        QSKIP("acting as another user needs a test that runs as root");
    QTemporaryDir dir;
    const QString path = dir.filePath("TNR_save.ess");
    // The folder is open to everyone, so a refusal can only be due to the file's own bits.
    // Replacing a file by a rename needs write permission on the folder alone, and the system
    // would not stop it for a read-only file.
    QCOMPARE(chmod(native(dir.path()).constData(), 0777), 0);
    QVERIFY(writeFile(path, Earlier));
    QCOMPARE(chmod(native(path).constData(), mode), 0);

    const QString refused = "Cannot replace " + path + ": Permission denied";
    const auto save = [&] {
        const QString error = saveAs(imageOf(Savegame), path, TReplaceMode::ReplaceExisting);
        // 0 for a save that went through, 1 for exactly the expected refusal and 2 for any other
        // error, so that an unrelated failure does not count as a refusal.
        return error.isEmpty() ? 0 : error == refused ? 1 : 2;
    };
    const int result = asOtherUser ? runAsUser(*other, save) : save();
    QCOMPARE(result, written ? 0 : 1);
    QCOMPARE(readFile(path), written ? Savegame : Earlier);
    QCOMPARE(entriesIn(dir.path()), QStringList{"TNR_save.ess"});
}

// Each call of the save fails in turn, as on a full disk or a file system that reports its
// errors late: the path keeps what it had, and the temporary file is gone.
void TestAtomicSave::failedCallLeavesThePathAsItWas_data()
{
    QTest::addColumn<TSaveCall>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("existing");

    struct Row
    {
        const char *name;
        TSaveCall call;
        int error;
        // The two flags choose the rows made from this entry. Six calls are tried both ways and
        // the two renames one way each, because a new name needs the rename that does not replace
        // and an existing file the one that does; that makes 14 rows.
        bool newName;   // the call is made for a new name
        bool overAFile; // and for a file replaced
    };
    const Row rows[] = {
        {"named open", TSaveCall::OpenNamed, EACCES, true, true},
        {"unnamed open", TSaveCall::OpenUnnamed, EACCES, true, true},
        {"write", TSaveCall::Write, EIO, true, true},
        {"flush", TSaveCall::Flush, EIO, true, true},
        {"close", TSaveCall::Close, EIO, true, true},
        {"link of the unnamed copy", TSaveCall::LinkUnnamed, EIO, true, true},
        {"rename without replacing", TSaveCall::RenameNoReplace, EIO, true, false},
        {"rename over the file", TSaveCall::Rename, EIO, false, true},
    };
    for (const Row &row : rows) {
        if (row.newName)
            QTest::addRow("%s, new name", row.name) << row.call << row.error << false;
        if (row.overAFile)
            QTest::addRow("%s, over a file", row.name) << row.call << row.error << true;
    }
}

void TestAtomicSave::failedCallLeavesThePathAsItWas()
{
    QFETCH(TSaveCall, call);
    QFETCH(int, error);
    QFETCH(bool, existing);

    int failures = 0;
    // A call may belong to only one of the two ways. With a failing named open, the pass with an
    // unnamed file does not make that call and has to succeed; the other pass has to fail.
    for (const bool named : Named) {
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        if (existing)
            QVERIFY(writeFile(path, Earlier));
        const QStringList before = entriesIn(dir.path());
        // The refusal of unnamed files is injected where the save falls back, so the fallback's
        // own check of the reason runs.
        saveTestHooks().call = [&](TSaveCall made) {
            // Comes before the comparison with the row's call. In the row for the unnamed open,
            // the named pass therefore gets EOPNOTSUPP and falls back to a named file, while the
            // unnamed pass gets EACCES and fails.
            if (named && made == TSaveCall::OpenUnnamed)
                return EOPNOTSUPP;
            return made == call ? error : 0;
        };

        const QString raised =
            saveAs(imageOf(Savegame), path,
                   existing ? TReplaceMode::ReplaceExisting : TReplaceMode::KeepExisting);
        if (!raised.isEmpty()) {
            ++failures;
            // The message has to end with the system's text for the injected error, which shows
            // that the save failed for that reason and not for another.
            QVERIFY2(raised.endsWith(qt_error_string(error)), qPrintable(raised));
        }
        QCOMPARE(readFile(path), raised.isEmpty() ? Savegame : existing ? Earlier : QByteArray());
        // After a failure the folder must look as before, so neither a temporary file nor a
        // half-made copy under the new name is left.
        QCOMPARE(entriesIn(dir.path()), raised.isEmpty() ? QStringList{"copy.ess"} : before);
    }
    // Every call is made on one of the two ways at least.
    QVERIFY(failures > 0);
}

void TestAtomicSave::callsComeInTheDurableOrder_data()
{
    using C = TSaveCall;
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<std::vector<TSaveCall>>("calls");

    // The data is flushed before the copy gets its name, so after a crash the name does not lead
    // to a file whose bytes were not yet on disk. The folder is flushed last, because the new name
    // is stored in the folder and not in the file.
    QTest::newRow("unnamed copy, new name")
        << false << false << std::vector{C::OpenUnnamed, C::Write,       C::Flush,
                                         C::Close,       C::LinkUnnamed, C::FlushFolder};
    // A link cannot replace an existing name, so the unnamed copy is first linked under a
    // temporary name and then renamed over the file.
    QTest::newRow("unnamed copy over a file")
        << false << true << std::vector{C::OpenUnnamed, C::Write,  C::Flush,      C::Close,
                                        C::LinkUnnamed, C::Rename, C::FlushFolder};
    // OpenUnnamed is in the list because the attempt is made and refused; the named file is the
    // answer to that refusal.
    QTest::newRow("named copy, new name")
        << true << false << std::vector{C::OpenUnnamed, C::OpenNamed,       C::Write,      C::Flush,
                                        C::Close,       C::RenameNoReplace, C::FlushFolder};
    QTest::newRow("named copy over a file")
        << true << true << std::vector{C::OpenUnnamed, C::OpenNamed, C::Write,      C::Flush,
                                       C::Close,       C::Rename,    C::FlushFolder};
}

void TestAtomicSave::callsComeInTheDurableOrder()
{
    QFETCH(bool, named);
    QFETCH(bool, existing);
    QFETCH(std::vector<TSaveCall>, calls);

    QTemporaryDir dir;
    const QString path = dir.filePath("copy.ess");
    if (existing)
        QVERIFY(writeFile(path, Earlier));
    std::vector<TSaveCall> made;
    saveTestHooks().call = [&](TSaveCall call) {
        // A call tried again (a write for each piece, a link to a name that was taken) counts
        // once.
        if (made.empty() || made.back() != call)
            made.push_back(call);
        return named && call == TSaveCall::OpenUnnamed ? EOPNOTSUPP : 0;
    };
    // Large enough for several pieces.
    const QByteArray image(20 << 20, 'x');
    QCOMPARE(saveAs(imageOf(image), path,
                    existing ? TReplaceMode::ReplaceExisting : TReplaceMode::KeepExisting),
             QString());
    QCOMPARE(made, calls);
    QCOMPARE(readFile(path), image);
}

// A copy of a savegame with holes, handed over in pieces of any size: its bytes are the
// savegame's, and its blocks of zeros stay holes, the last one too.
void TestAtomicSave::copyWithHolesKeepsItsBytes_data()
{
    QTest::addColumn<qint64>("first"); // the first piece
    QTest::addColumn<qint64>("piece"); // each one after it
    QTest::addColumn<bool>("holes");   // pieces smaller than a block are written as they come
    // The block in question has 4096 bytes. Pieces of 3000 are smaller than that, so the row for
    // them expects the right bytes but no holes.
    QTest::newRow("pieces of a block") << qint64(4096) << qint64(4096) << true;
    QTest::newRow("pieces across blocks") << qint64(3000) << qint64(3000) << false;
    // The first piece of 1 MiB is larger than the whole image of 256 KiB, so it is cut to the
    // image's size and the piece size of 1 is not used.
    QTest::newRow("one piece") << (qint64(1) << 20) << qint64(1) << true;
    QTest::newRow("a short piece, then one for the rest")
        << qint64(1000) << (qint64(1) << 20) << true;
}

void TestAtomicSave::copyWithHolesKeepsItsBytes()
{
    QFETCH(qint64, first);
    QFETCH(qint64, piece);
    QFETCH(bool, holes);

    // Data, 64 KiB of zeros, data cut across a block, and zeros to the end at 256 KiB: four
    // blocks of data.
    QByteArray bytes = QByteArray("TES4SAVEGAME").leftJustified(5000, 'x');
    bytes.append(QByteArray(64 << 10, '\0')).append(QByteArray(7000, 'y'));
    bytes.append(QByteArray((256 << 10) - bytes.size(), '\0'));
    for (const bool named : Named) {
        saveTestHooks().withoutUnnamedTemporary = named;
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        const QString probe = dir.filePath("probe");
        QVERIFY(writeFile(probe, QByteArray()));
        // Stretching an empty file to 1 MiB takes no blocks where the file system supports holes.
        // If blocks are counted here, the check of the size on disk is left out.
        QCOMPARE(truncate(native(probe).constData(), 1 << 20), 0);
        const bool hasHoles = statusOf(probe).st_blocks == 0;
        TSaveOptions options;
        options.keepHoles = true;
        // Called directly and not through a stream, since only here can the test choose the sizes
        // of the pieces handed over.
        saveFileAtomically(
            path,
            [&](const TCopyAppend &append) {
                // The first piece may exceed the image, in which case it covers all of it and the
                // loop does not run. The last piece is cut in the same way.
                const qint64 head = std::min(first, qint64(bytes.size()));
                append(bytes.constData(), head);
                for (qint64 at = head; at < bytes.size(); at += piece)
                    append(bytes.constData() + at, std::min(piece, bytes.size() - at));
            },
            options);

        QCOMPARE(readFile(path), bytes);
        // st_blocks counts units of 512 bytes whatever the file system's block size. Four data
        // blocks take 16 KiB, and the limit of 32 KiB leaves room for bookkeeping while staying
        // far below the full 256 KiB.
        const qint64 onDisk = qint64(statusOf(path).st_blocks) * 512;
        if (hasHoles && holes)
            QVERIFY2(onDisk <= 32 << 10, qPrintable(QString::number(onDisk)));
    }
}

// File systems without hard links, without the rename's no-replace flag, or without either.
void TestAtomicSave::freeNameIsReservedWhereNoLinkWorks_data()
{
    QTest::addColumn<bool>("withoutHardLinks");
    QTest::addColumn<bool>("takenMeanwhile");

    // The no-replace rename is refused in all four rows. The first two get by with a hard link,
    // which also fails on a name that is taken; the last two lack that as well and must reserve
    // the name.
    QTest::newRow("hard link in place of the flag") << false << false;
    QTest::newRow("hard link, name taken meanwhile") << false << true;
    QTest::newRow("reservation, name free") << true << false;
    QTest::newRow("reservation, name taken meanwhile") << true << true;
}

void TestAtomicSave::freeNameIsReservedWhereNoLinkWorks()
{
    QFETCH(bool, withoutHardLinks);
    QFETCH(bool, takenMeanwhile);

    QTemporaryDir dir;
    const QString path = dir.filePath("copy.ess");
    std::vector<TSaveCall> made;
    // Refusals lead the save down its fallbacks one after another: no unnamed file, so a named
    // one; no rename with the flag, so a hard link; with EPERM for that, a reservation.
    saveTestHooks().call = [&](TSaveCall call) {
        made.push_back(call);
        switch (call) {
        case TSaveCall::OpenUnnamed:
            return EOPNOTSUPP;
        case TSaveCall::RenameNoReplace:
            return EINVAL;
        case TSaveCall::HardLink:
            return withoutHardLinks ? EPERM : 0;
        default:
            return 0;
        }
    };
    // The file appears after the copy was written and before it is named, when an earlier check
    // for a free name would already have passed. It must survive, and the save must report that
    // the name exists.
    if (takenMeanwhile)
        saveTestHooks().beforeNaming = [&] { writeFile(path, Earlier); };

    const QString error = saveAs(imageOf(Savegame), path, TReplaceMode::KeepExisting);
    QCOMPARE(error, takenMeanwhile ? path + " already exists" : QString());
    QCOMPARE(readFile(path), takenMeanwhile ? Earlier : Savegame);
    QCOMPARE(entriesIn(dir.path()), QStringList{"copy.ess"});
    // The reservation is the last resort: tried once where hard links are refused, even if the
    // name turns out to be taken, and not at all where they work.
    QCOMPARE(std::count(made.begin(), made.end(), TSaveCall::Reserve), withoutHardLinks ? 1 : 0);
}

void TestAtomicSave::signalRemovesTheNamedTemporary_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored");

    QTest::newRow("Ctrl-C") << SIGINT << false;
    QTest::newRow("SIGTERM") << SIGTERM << false;
    QTest::newRow("SIGHUP") << SIGHUP << false;
    QTest::newRow("ignored SIGHUP, as under nohup") << SIGHUP << true;
}

void TestAtomicSave::signalRemovesTheNamedTemporary()
{
    QFETCH(int, signal);
    QFETCH(bool, ignored);

    for (const bool existing : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        if (existing)
            QVERIFY(writeFile(path, Earlier));
        const QStringList before = entriesIn(dir.path());
        // Forces the named temporary file, which would stay in the folder if the program ended
        // without removing it. An unnamed one disappears with its process.
        saveTestHooks().withoutUnnamedTemporary = true;
        // Raised when the copy is written but still has its temporary name. The hook is set before
        // the fork, so the child has it too, and the signal strikes the child and not the test
        // program.
        saveTestHooks().beforeNaming = [&] { raise(signal); };

        const int result = runInForkedChild(
            // As a program starts: the test framework's own handler gone.
            [&] { return std::signal(signal, ignored ? SIG_IGN : SIG_DFL) != SIG_ERR; },
            [&] {
                const QString error =
                    saveAs(imageOf(Savegame), path,
                           existing ? TReplaceMode::ReplaceExisting : TReplaceMode::KeepExisting);
                return error.isEmpty() ? 0 : 1;
            });
        // Ended by the signal unless it was ignored; then the save went on.
        QCOMPARE(result, ignored ? 0 : -1);
        // After a deadly signal the listing equals the one from before the save, so the temporary
        // file was removed on the way out. With the signal ignored only the finished copy is
        // there.
        QCOMPARE(entriesIn(dir.path()), ignored ? QStringList{"copy.ess"} : before);
        QCOMPARE(readFile(path), ignored ? Savegame : existing ? Earlier : QByteArray());
    }
}

void TestAtomicSave::signalAtAnyStepLeavesNoNameBehind_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("withoutLinks"); // neither the no-replace rename nor hard links
    QTest::addColumn<TReplaceMode>("mode");

    QTest::newRow("unnamed copy, new name") << false << false << TReplaceMode::KeepExisting;
    QTest::newRow("named copy, new name") << true << false << TReplaceMode::KeepExisting;
    // Without the rename flag and hard links the save reserves the name first, so a signal could
    // leave an empty file there besides the temporary one.
    QTest::newRow("named copy, reserved name") << true << true << TReplaceMode::KeepExisting;
    QTest::newRow("unnamed copy over a file") << false << false << TReplaceMode::ReplaceExisting;
    QTest::newRow("named copy over a file") << true << false << TReplaceMode::ReplaceExisting;
    QTest::newRow("unnamed copy in place") << false << false << TReplaceMode::ReplaceLoadedFile;
    QTest::newRow("named copy in place") << true << false << TReplaceMode::ReplaceLoadedFile;
}

// SIGTERM right after each call of the save: the program ends, and the path holds what it held
// or the whole copy, with no temporary file and no reserved name beside it.
void TestAtomicSave::signalAtAnyStepLeavesNoNameBehind()
{
    QFETCH(bool, named);
    QFETCH(bool, withoutLinks);
    QFETCH(TReplaceMode, mode);

    // The steps at which a signal is tried, whichever way the row takes. A step that does not
    // occur in it raises no signal, and the save has to finish normally.
    const TSaveCall calls[] = {
        TSaveCall::OpenUnnamed, TSaveCall::OpenNamed,       TSaveCall::ChangeMode,
        TSaveCall::Write,       TSaveCall::Flush,           TSaveCall::Close,
        TSaveCall::LinkUnnamed, TSaveCall::RenameNoReplace, TSaveCall::HardLink,
        TSaveCall::Reserve,     TSaveCall::Rename,          TSaveCall::Exchange,
        TSaveCall::FlushFolder,
    };
    const bool existing = mode != TReplaceMode::KeepExisting;
    int ended = 0;
    for (const TSaveCall signalled : calls) {
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.ess");
        if (existing) {
            QVERIFY(writeFile(path, Earlier));
            // Bits of its own, so that the copy must take them.
            QCOMPARE(chmod(native(path).constData(), 0604), 0);
        }
        TMemoryStream stream = imageOf(Savegame);
        // An in-place save needs a loaded file, so the stream is filled again from the path and
        // its first byte changed. The expected copy is then "Xhe earlier copy" in place of the
        // Savegame text.
        if (mode == TReplaceMode::ReplaceLoadedFile) {
            stream.LoadFromFile(path);
            stream.Write("X", 1);
        }
        const QByteArray copy =
            mode == TReplaceMode::ReplaceLoadedFile ? "X" + Earlier.mid(1) : Savegame;
        const QStringList before = entriesIn(dir.path());
        saveTestHooks().withoutUnnamedTemporary = named;
        saveTestHooks().call = [&](TSaveCall call) {
            const bool refused = call == TSaveCall::RenameNoReplace;
            if (withoutLinks && (refused || call == TSaveCall::HardLink))
                return refused ? EINVAL : EPERM;
            return 0;
        };
        // Unlike the call hook, which is asked beforehand, this one runs once the call is made, so
        // the signal falls between two steps of the save.
        saveTestHooks().made = [&](TSaveCall call) {
            if (call == signalled)
                raise(SIGTERM);
        };

        const int result =
            runInForkedChild([] { return std::signal(SIGTERM, SIG_DFL) != SIG_ERR; },
                             [&] { return saveAs(stream, path, mode).isEmpty() ? 0 : 1; });
        // Ended by the signal, or the call is not made on this way and the save went through.
        QVERIFY2(result == -1 || result == 0, qPrintable(QString::number(result)));
        ended += result == -1 ? 1 : 0;
        const QByteArray now = readFile(path);
        // A path that did not exist is expected to read as empty. A reserved but unfilled name
        // reads as empty too, so this alone cannot tell the two apart; the listing below does.
        const bool asItWas = now == (existing ? Earlier : QByteArray());
        QVERIFY2(asItWas || now == copy, QByteArray::number(int(signalled)).constData());
        // The path must be listed if it existed before or now holds the copy. If it was new and
        // reads as empty, the folder must be as empty as before, which exposes a reservation left
        // behind.
        QVERIFY2(entriesIn(dir.path()) == (existing || !asItWas ? QStringList{"copy.ess"} : before),
                 qPrintable(entriesIn(dir.path()).join(", ")));
    }
    // If no step had raised the signal, the loop would only have tested ordinary saves.
    QVERIFY(ended > 0);
}

QTEST_GUILESS_MAIN(TestAtomicSave)
#include "tst_atomicsave.moc"
