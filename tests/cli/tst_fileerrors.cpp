// SPDX-License-Identifier: MIT
#include "cli/savegameload.h"
#include "toolkit/core/filefault.h"

// Qt
#include <QDir>
#include <QTest>

// Qt Test keeps the values of a row by their meta type, so both types must be declared before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(TFileFault::TKind)
Q_DECLARE_METATYPE(TFileFault)

// An error about a file carries what happened, the path and the system's reason as values; the
// command line's line and the window's box are each made from them. Names that are also words
// of the texts ("a", "not", "s", none at all) must leave both whole.
class TestFileErrors : public QObject
{
    Q_OBJECT

private slots:
    void eachTextIsMadeFromTheValues_data();
    void eachTextIsMadeFromTheValues();
    void eachSaveTextIsTheWindows_data();
    void eachSaveTextIsTheWindows();
};

void TestFileErrors::eachTextIsMadeFromTheValues_data()
{
    // Each row gives its values in the order of these columns and in their types. A plain 0 would
    // be an int and not fit the size, hence qint64(0).
    QTest::addColumn<TFileFault::TKind>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("line");   // the command line's, after "tandrel: PATH: "
    QTest::addColumn<QString>("window"); // the window's box

    using TKind = TFileFault::TKind;
    const QString missing = QStringLiteral("No such file or directory");
    // The reason holds the kind of file found here, and both texts put it into the sentence. The
    // name "not" stands again in "not a savegame file", so a replacement made by searching the
    // text would show.
    QTest::newRow("a folder named not")
        << TKind::NotRegular << "not"
        << "a folder" << qint64(0) << "a folder, not a savegame file"
        << "not is a folder, not a savegame file";
    QTest::newRow("a folder named a") << TKind::NotRegular << "a"
                                      << "a folder" << qint64(0) << "a folder, not a savegame file"
                                      << "a is a folder, not a savegame file";
    QTest::newRow("a named pipe named e")
        << TKind::NotRegular << "e"
        << "a named pipe" << qint64(0) << "a named pipe, not a savegame file"
        << "e is a named pipe, not a savegame file";
    // This kind has no reason from the system, so nothing may trail behind the text, not even a
    // colon.
    QTest::newRow("a file named s that changed")
        << TKind::Changed << "s" << QString() << qint64(0) << "changed while it was read"
        << "s changed while it was read";
    // For a file that cannot be opened the window's text leaves the reason out, while the command
    // line's has it. With an empty path the window's text ends in a blank.
    QTest::newRow("no name at all") << TKind::CannotOpen << "" << missing << qint64(0)
                                    << "cannot open: " + missing << "Cannot open file ";
    QTest::newRow("a file named file") << TKind::CannotOpen << "file" << missing << qint64(0)
                                       << "cannot open: " + missing << "Cannot open file file";
    // Here both texts carry the reason. The path has a slash because the window shows it with the
    // system's own separators, which differ on Windows.
    QTest::newRow("a read that failed")
        << TKind::CannotRead << "saves/read.ess"
        << "Input/output error" << qint64(0) << "cannot read: Input/output error"
        << "Cannot read file " + QDir::toNativeSeparators("saves/read.ess") +
               ": Input/output error";
    // The size is the limit here and is written as plain digits, without separators between the
    // thousands.
    QTest::newRow("too large") << TKind::TooLarge << "it" << QString() << qint64(2147483647)
                               << "cannot open: it is larger than 2147483647 bytes"
                               << "Cannot open file it: it is larger than 2147483647 bytes";
    // The command line has named the path already and says "it"; the window puts the path there,
    // so a file named "load" gives "load load".
    QTest::newRow("out of memory") << TKind::NoMemory << "load" << QString() << qint64(500)
                                   << "not enough memory to load it (500 bytes)"
                                   << "not enough memory to load load (500 bytes)";
}

void TestFileErrors::eachTextIsMadeFromTheValues()
{
    QFETCH(TFileFault::TKind, kind);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(qint64, size);
    QFETCH(QString, line);
    QFETCH(QString, window);

    const TFileFault fault(kind, path, reason, size);
    // One and the same fault makes both texts, so neither may depend on the other having been
    // made. The path is not part of this one.
    QCOMPARE(readProblemText(fault), line);
    QCOMPARE(faultMessage(fault), window);
}

void TestFileErrors::eachSaveTextIsTheWindows_data()
{
    // The fault is a column as a whole, since some rows need a value that is set only after it is
    // made.
    QTest::addColumn<TFileFault>("fault");
    QTest::addColumn<QString>("window"); // the window's box, and the reason of "Write failed"

    using TKind = TFileFault::TKind;
    const QString denied = QStringLiteral("Permission denied");
    QTest::newRow("create") << TFileFault(TKind::CannotCreate, "TNR_a.ess", denied)
                            << "Cannot create file TNR_a.ess: Permission denied";
    QTest::newRow("write") << TFileFault(TKind::CannotWrite, "TNR_a.ess", denied)
                           << "Cannot write file TNR_a.ess: Permission denied";
    QTest::newRow("replace") << TFileFault(TKind::CannotReplace, "a", denied)
                             << "Cannot replace a: Permission denied";
    // No reason is given: the text after the colon belongs to the kind itself.
    QTest::newRow("dangling link") << TFileFault(TKind::ReplaceDanglingLink, "link")
                                   << "Cannot replace link: it is a symbolic link to nothing";
    QTest::newRow("another user's link")
        << TFileFault(TKind::OthersLink, "link") << "link is a symbolic link owned by another user";
    QTest::newRow("changed in place") << TFileFault(TKind::ChangedWhileRepaired, "s")
                                      << "s changed while it was repaired; nothing written";
    TFileFault notPutBack(TKind::ChangedNotPutBack, "s");
    // The second name is where the file found in place is now. The text needs it besides the path,
    // as the user has to look for the file there.
    notPutBack.other = QStringLiteral(".TNR_s.XXXXXX");
    QTest::newRow("changed in place, not put back")
        << notPutBack
        << "s changed while it was repaired, and the file found there could not be put back: it "
           "is now .TNR_s.XXXXXX";
    // The row above has its own copy of the fault, so the change reaches only the row below. With
    // a reason the same text gets it in brackets at the end.
    notPutBack.reason = denied;
    QTest::newRow("changed in place, not put back, with the system's reason")
        << notPutBack
        << "s changed while it was repaired, and the file found there could not be put back: it "
           "is now .TNR_s.XXXXXX (Permission denied)";
    QTest::newRow("exists") << TFileFault(TKind::AlreadyExists, "TNR_a.ess")
                            << "TNR_a.ess already exists";
    // The reason is the kind of file again and stands within the sentence, not behind a colon as
    // "Permission denied" does.
    QTest::newRow("not a regular file") << TFileFault(TKind::ReplaceNotRegular, "a", "a folder")
                                        << "Cannot replace a: it is a folder, not a regular file";
#ifndef Q_OS_WIN
    // A byte of a name that is no UTF-8 is POSIX's: on Windows the character is a lone surrogate.
    QTest::newRow("a name that is no UTF-8")
        << TFileFault(TKind::AlreadyExists, QChar(0xDCFF) + QStringLiteral(".ess"))
        << "\\xFF.ess already exists";
#endif
}

void TestFileErrors::eachSaveTextIsTheWindows()
{
    QFETCH(TFileFault, fault);
    QFETCH(QString, window);

    // The whole text is compared, so a changed blank or sign in a message has to be changed in the
    // rows above too.
    QCOMPARE(faultMessage(fault), window);
}

// The texts need no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
