// SPDX-License-Identifier: MIT
#include "ui/bundledfaces.h"

// Qt
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

// The faces a package ships beside the program, as the window loads them at start.
class TestBundledFaces : public QObject
{
    Q_OBJECT

private slots:
    void addsTheFacesOfTheFolder();
    void aMissingFolderAddsNothing();
};

// A copy of the narrow face and a file that only looks like one: the face is added, and the
// other file, which Qt cannot read, is passed over without harm.
void TestBundledFaces::addsTheFacesOfTheFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(TANDREL_NARROW_FACE),
                        folder.filePath(QStringLiteral("LiberationSansNarrow-Bold.ttf"))));
    QFile broken(folder.filePath(QStringLiteral("broken.ttf")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a face");
    broken.close();
    QFile notes(folder.filePath(QStringLiteral("LICENSE.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    const QStringList families = addBundledFaces(folder.path());
    QCOMPARE(families, QStringList{QStringLiteral("Liberation Sans Narrow")});
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Liberation Sans Narrow")));
}

void TestBundledFaces::aMissingFolderAddsNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(addBundledFaces(folder.filePath(QStringLiteral("fonts"))), QStringList());
}

QTEST_MAIN(TestBundledFaces)
#include "tst_bundledfaces.moc"
