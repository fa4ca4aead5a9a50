// SPDX-License-Identifier: MIT
#include "toolkit/core/pathsplit.h"

// Qt
#include <QTest>

// Checks ExtractFilePath and ExtractFileName as the two halves of one split. Qt Test calls the
// _data slot first, then runs the test slot once for each row it added.
class TestPathSplit : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtTheLastSeparator_data();
    void splitsAtTheLastSeparator();
};

// The folder keeps its trailing separator and the name has none, so the two columns joined give
// the path again. Which characters count as separators depends on the platform, hence the two sets
// of rows at the end.
void TestPathSplit::splitsAtTheLastSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    QTest::newRow("absolute path with blanks") << "/home/ann/Saves/Save 12.ess"
                                               << "/home/ann/Saves/"
                                               << "Save 12.ess";
    // Without a separator the folder is empty rather than "./"; an invented prefix would break the
    // join.
    QTest::newRow("bare name") << "x.ess"
                               << ""
                               << "x.ess";
    QTest::newRow("relative folder") << "./saves/x.ess"
                                     << "./saves/"
                                     << "x.ess";
    QTest::newRow("root folder") << "/x.ess"
                                 << "/"
                                 << "x.ess";
    QTest::newRow("name already prefixed") << "/s/TNR_x.ess"
                                           << "/s/"
                                           << "TNR_x.ess";
    // A path that ends in a separator is all folder, and its last component "ann" is not taken for
    // a name.
    QTest::newRow("folder only") << "/home/ann/"
                                 << "/home/ann/"
                                 << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
#ifdef Q_OS_WIN
    QTest::newRow("backslashes") << "C:\\Saves\\Save 12.ess"
                                 << "C:\\Saves\\"
                                 << "Save 12.ess";
    // The colon ends the folder here. No backslash may be added after it, since "C:x.ess" is
    // relative to the drive's current folder and "C:\x.ess" is not.
    QTest::newRow("drive only") << "C:x.ess"
                                << "C:"
                                << "x.ess";
    QTest::newRow("mixed separators") << "C:\\Saves/x.ess"
                                      << "C:\\Saves/"
                                      << "x.ess";
#else
    // Backslash and colon are characters of a name here; a split at them would put the
    // repaired copy into a folder that does not exist.
    QTest::newRow("backslash in a name") << "/s/a\\b.ess"
                                         << "/s/"
                                         << "a\\b.ess";
    QTest::newRow("colon in a name") << "/s/C:x.ess"
                                     << "/s/"
                                     << "C:x.ess";
    QTest::newRow("Windows-looking relative name") << "C:\\Saves\\x.ess"
                                                   << ""
                                                   << "C:\\Saves\\x.ess";
#endif
}

void TestPathSplit::splitsAtTheLastSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);

    QCOMPARE(ExtractFilePath(path), folder);
    QCOMPARE(ExtractFileName(path), name);
    // Catches a character lost or doubled at the split, whatever the row's columns say.
    QCOMPARE(ExtractFilePath(path) + ExtractFileName(path), path);
}

QTEST_APPLESS_MAIN(TestPathSplit)
#include "tst_pathsplit.moc"
