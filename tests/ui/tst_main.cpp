// SPDX-License-Identifier: MIT
#include "tests/fixtures/beeprecorder.h"
#include "tests/fixtures/modalwatch.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/specialfiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/core/nativename.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/bitbtn.h"
#include "ui/quelsa.h"

// Qt
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <memory>

namespace {

// overrideCursor() is null while no override is set, and that counts as not waiting.
bool showsWaitCursor()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Types a path into Qt's own file dialog and confirms it as a user does.
void chooseInFileDialog(const QString &path)
{
    // The path is captured by value because the watch fires only later, during the click that
    // opens the dialog, when this function has long returned.
    whenModal<QFileDialog>([path](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Arms a watch that rejects the next file dialog. A caller that passes proposedName gets the name
// the dialog came up with, written during the later click, so the string must live until then.
void cancelFileDialog(QString *proposedName = nullptr)
{
    whenModal<QFileDialog>([proposedName](QFileDialog *dialog) {
        if (proposedName)
            *proposedName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
}

} // namespace

// Lets the enum travel through a test data column and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(TSpecialFile)

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmptyWithoutAUsableArgument_data();
    void startsEmptyWithoutAUsableArgument();
    void opensTheFirstArgumentBeforeShowing_data();
    void opensTheFirstArgumentBeforeShowing();
    void startUpBoxesComeBeforeTheWindow_data();
    void startUpBoxesComeBeforeTheWindow();
    void nanFourBytesShowTheApplicationErrorBox();
    void argumentThatIsNotKeptExactlyIsRefused();
    void argumentThatIsNotUtf8IsRefusedWithItsReason();

    void openConfirmedLoadsTheChosenFile();
    void openCancelledKeepsThePreviousValues();
    void openOfANamedPipeSaysWhatItIs();
    void everyLoadStartsFromZeroDisplays_data();
    void everyLoadStartsFromZeroDisplays();
    void saveChoosesTheOutputPath();
    void saveOntoTheOpenedFileAsksAndThenFixMeReplacesIt();

    void fixMeWritesTheRepairedCopy();
    void fixMeAsksBeforeReplacingADifferentCopy_data();
    void fixMeAsksBeforeReplacingADifferentCopy();
    void fixMeRefusesAnAddressAtTheDisplaysLimit();
    void fixMeThatCannotWriteReportsIt_data();
    void fixMeThatCannotWriteReportsIt();
    void waitCursorWhileLoadingAndSaving();
    void buttonStatesFollowTheCommands_data();
    void buttonStatesFollowTheCommands();

    void controlsAreNamedAndLaidOut();
    void displaysShowTheirWidestTextsWhole_data();
    void displaysShowTheirWidestTextsWhole();
    void tabCyclesTheButtonsAndThePreset();
    void altLettersPressTheButtons();
    void enterOnCloseEndsTheProgram();
    void readOnlyDisplaysOnlyBeep();
    void presetHoldsAtMostTwoCharacters();

private:
    // The returned window belongs to FMain and lives until the next start() or cleanup().
    TMain *start(const QStringList &arguments);
    // Gives null when no child has that name or when the child is not a T. text(), enabled() and
    // click() use the result unchecked, so they need a name that exists.
    template <class T = QWidget> T *control(const char *name) const
    {
        return FMain->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const;
    bool enabled(const char *name) const { return control(name)->isEnabled(); }
    // Returns after the command has run to its end, any dialogs and boxes included. Watches that
    // answer them must therefore be armed before the call.
    void click(const char *name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    QString writeSavegame(const QString &name, const TSavegameBuilder &save) const;

    std::unique_ptr<QTemporaryDir> FDir;
    // Declared after FDir, so that the window goes before the folder with its files, also without
    // cleanup().
    std::unique_ptr<TMain> FMain;
    // The folder the program was started in. A row that opens a bare file name moves the current
    // folder into FDir, and cleanup() comes back here.
    QString FStartFolder;
};

void TestMain::initTestCase()
{
    // The helpers look for a QFileDialog and its fileNameEdit child, which a native dialog would
    // not have.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Closing a window must not end the test program; each test sees whether its window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // The application's own boxes carry this title. The tests tell them by it from the boxes
    // titled "TNR Error".
    TApplication::setTitle(QStringLiteral("Tandrel"));
    FStartFolder = QDir::currentPath();
}

void TestMain::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

// The order matters. Watches go first, so that none answers a widget of the next test, then the
// window. The current folder is left before its folder is removed, because Windows does not delete
// a folder that is in use as the current one. A watch that is still waiting is no failure here:
// tests that care check the result of cancelPendingWatches() themselves.
void TestMain::cleanup()
{
    cancelPendingWatches();
    FMain.reset();
    QDir::setCurrent(FStartFolder);
    FDir.reset();
}

TMain *TestMain::start(const QStringList &arguments)
{
    // The program's name comes first, as on a command line. The constructor already opens the
    // file, so boxes about it appear during this line and a watch must be armed before start().
    // When a window already exists, the new one is built before the old one is destroyed.
    FMain = std::make_unique<TMain>(QStringList{QStringLiteral("TNR")} + arguments);
    FMain->show();
    // Only a warning, since a function that returns a value cannot use QVERIFY. Tests that depend
    // on the focus fail by their own checks.
    if (!QTest::qWaitForWindowActive(FMain.get()))
        qWarning("the window did not become active");
    return FMain.get();
}

// Tries a line edit, then a label, and takes everything else for a button. A name of another kind
// of widget must not be passed.
QString TestMain::text(const char *name) const
{
    QWidget *widget = control(name);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return qobject_cast<QAbstractButton *>(widget)->text();
}

// The path is returned even when writing failed, after a warning. The test then fails where it
// misses the file's values.
QString TestMain::writeSavegame(const QString &name, const TSavegameBuilder &save) const
{
    const QString path = FDir->filePath(name);
    if (!save.writeTo(path))
        qWarning("could not write %s", qPrintable(path));
    return path;
}

// Qt Test calls this before init(), so the temporary folder has no path yet. The rows write FOLDER
// and the test puts the path in.
void TestMain::startsEmptyWithoutAUsableArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList();
    QTest::newRow("a folder") << QStringList{QStringLiteral("FOLDER")};
    QTest::newRow("a path that does not exist") << QStringList{QStringLiteral("FOLDER/none.ess")};
}

void TestMain::startsEmptyWithoutAUsableArgument()
{
    QFETCH(QStringList, arguments);
    arguments.replaceInStrings(QStringLiteral("FOLDER"), FDir->path());

    SeenBox box;
    answerBox(box);
    start(arguments);
    // True means that the watch was still waiting, so no box came. Cancelling it also frees the
    // stack variable box from being written to later. The other tests that expect no box use the
    // same pair of checks.
    QVERIFY(cancelPendingWatches());
    QVERIFY(!box.seen);

    QCOMPARE(text("ebOpen"), QString());
    QCOMPARE(text("ebSave"), QString());
    QCOMPARE(text("ebStatus"), QString());
    QCOMPARE(text("hePreset"), QStringLiteral("40"));
    // Displays without a value show 0 and are not empty.
    for (const char *display : {"heAddress", "heByte", "he4Bytes", "feBytes"})
        QCOMPARE(text(display), QStringLiteral("0"));
    QVERIFY(!enabled("SaveButton"));
    QVERIFY(!enabled("FixMeButton"));
}

void TestMain::opensTheFirstArgumentBeforeShowing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QStringList>("moreArguments");
    QTest::addColumn<QString>("outputName");

    QTest::newRow("a path with blanks")
        << "Save 12.ess" << false << QStringList() << "TNR_Save 12.ess";
    QTest::newRow("a bare name in the current folder")
        << "x.ess" << true << QStringList() << "TNR_x.ess";
    // second.ess exists as well, so it is passed over because of its place and not because it is
    // missing.
    QTest::newRow("only the first of two arguments")
        << "first.ess" << false << QStringList{QStringLiteral("second.ess")} << "TNR_first.ess";
    // The prefix is added without looking whether the name has it, so TNR_x.ess gives
    // TNR_TNR_x.ess.
    QTest::newRow("a name that already has the prefix")
        << "TNR_x.ess" << false << QStringList() << "TNR_TNR_x.ess";
    QTest::newRow("a backslash is part of the name")
        << "a\\b.ess" << false << QStringList() << "TNR_a\\b.ess";
}

void TestMain::opensTheFirstArgumentBeforeShowing()
{
    QFETCH(QString, fileName);
    QFETCH(bool, relative);
    QFETCH(QStringList, moreArguments);
    QFETCH(QString, outputName);
    if (fileName.contains(QLatin1Char('\\')))
        SKIP_UNLESS_POSIX("a backslash separates folders on Windows");

    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(fileName, save);
    // Written for every row, as a savegame without the marker. If the window took this argument,
    // the status would not read "Byte found".
    writeSavegame(QStringLiteral("second.ess"), TSavegameBuilder().signature().filler(100));
    QString argument = path;
    // What stands before the output name. The output lies beside the opened file, so an absolute
    // argument gives an absolute output, while a bare name gives a bare one and the prefix is
    // cleared.
    QString folder = FDir->path() + QLatin1Char('/');
    if (relative) {
        QDir::setCurrent(FDir->path());
        argument = fileName;
        folder.clear();
    }

    start(QStringList{argument} + moreArguments);
    // A name from the command line is shown exactly as it was given. One chosen in the dialog is
    // shown with the system's separators.
    QCOMPARE(text("ebOpen"), argument);
    QCOMPARE(text("ebSave"), folder + outputName);
    QCOMPARE(text("ebStatus"), QStringLiteral("Byte found"));
    QCOMPARE(text("heAddress"), hex(save.address()));
    // The located byte is the highest of the four, so 49 leads 49000000. As a single, the exponent
    // bits are 92 hexadecimal or 146, and 2 to the power 146 - 127 = 19 is 524288, the float
    // display below.
    QCOMPARE(text("heByte"), QStringLiteral("49"));
    QCOMPARE(text("he4Bytes"), QStringLiteral("49000000"));
    QCOMPARE(text("feBytes"), QStringLiteral("524288"));
    QVERIFY(enabled("SaveButton"));
    QVERIFY(enabled("FixMeButton"));
}

// PATH in a message is replaced by the test, because the temporary folder is made only after this
// function has run.
void TestMain::startUpBoxesComeBeforeTheWindow_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("size"); // a sparse file of this size when image is null
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("status");

    // Failures of this kind are told twice, in the box and in the status line. The box has no
    // icon.
    QTest::newRow("a short file") << QByteArray("TES4") << qint64(0) << "TNR Error"
                                  << "Could not read filetype" << int(QMessageBox::NoIcon)
                                  << "Could not read filetype";
    QTest::newRow("no marker") << TSavegameBuilder().signature().filler(50).bytes() << qint64(0)
                               << "TNR Error"
                               << "Data not found" << int(QMessageBox::NoIcon) << "Data not found";
    // One byte above the limit that the message names. This failure is reported in the
    // application's box with its critical icon, and the status line stays empty.
    QTest::newRow("a file too large to hold")
        << QByteArray() << qint64(2147483648) << "Tandrel"
        << "Cannot open file PATH: it is larger than 2147483647 bytes."
        << int(QMessageBox::Critical) << "";
}

void TestMain::startUpBoxesComeBeforeTheWindow()
{
    QFETCH(QByteArray, image);
    QFETCH(qint64, size);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QString, status);

    const QString path = FDir->filePath(QStringLiteral("save.ess"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (image.isNull())
        QVERIFY(file.resize(size));
    else
        file.write(image);
    file.close();

    // Both flags start with the value that fails, so a box that never came cannot pass for a good
    // answer.
    bool windowShown = true;
    bool waitCursorOverBox = true;
    // The window is built in a font of its own; its boxes keep the application's.
    const QFont boxFont = QMessageBox().font();
    QFont shownFont;
    SeenBox box;
    // answerBox() is not enough here: the cursor, the font and the visible windows have to be read
    // while the box is still up.
    whenModal<QMessageBox>([&](QMessageBox *shown) {
        waitCursorOverBox = showsWaitCursor();
        shownFont = shown->font();
        windowShown = false;
        // The search goes through all top-level widgets because FMain does not point to the new
        // window yet. start() assigns it only when the constructor has returned, and the box comes
        // up inside the constructor.
        for (QWidget *topLevel : QApplication::topLevelWidgets())
            if (qobject_cast<TMain *>(topLevel) && topLevel->isVisible())
                windowShown = true;
        box.seen = true;
        box.title = shown->windowTitle();
        box.text = shown->text();
        box.icon = shown->icon();
        box.buttons = shown->standardButtons();
        // Closes the box and so lets the constructor and start() go on. Without it the test would
        // wait here.
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    });
    start({path});

    QVERIFY(box.seen);
    QVERIFY(!windowShown);
    // The load waits for the user while the box is up, and a load that failed leaves no wait
    // cursor behind.
    QVERIFY(!waitCursorOverBox);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(box.title, title);
    // Rows without PATH in their message are left as they are by the replacement.
    QCOMPARE(box.text,
             QString(message).replace(QStringLiteral("PATH"), QDir::toNativeSeparators(path)));
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(shownFont, boxFont);
    QVERIFY(FMain->isVisible());
    QCOMPARE(text("ebStatus"), status);
    QCOMPARE(text("ebOpen"), path);
    QVERIFY(enabled("SaveButton"));
    QVERIFY(!enabled("FixMeButton"));
}

void TestMain::nanFourBytesShowTheApplicationErrorBox()
{
    TSavegameBuilder save;
    // The block gets its length explicitly, because it begins with zero bytes and a plain C string
    // would end at the first. Read least significant first, 00 00 C0 7F is 7FC00000: all exponent
    // bits are set and the fraction is not zero, which makes it a NaN.
    save.signature()
        .filler(12)
        .nameCount(1)
        .name(TSavegameBuilder::Marker)
        .fortyBytes()
        .entries(0)
        .block(QByteArray("\x00\x00\xC0\x7F", 4));
    const QString path = writeSavegame(QStringLiteral("nan.ess"), save);

    SeenBox box;
    answerBox(box);
    start({path});

    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(text("heAddress"), hex(save.address()));
    QCOMPARE(text("heByte"), QStringLiteral("7F"));
    QCOMPARE(text("he4Bytes"), QStringLiteral("0"));
    QCOMPARE(text("feBytes"), QStringLiteral("0"));
    QCOMPARE(text("ebStatus"), QString());
    QVERIFY(!enabled("FixMeButton"));
    QVERIFY(enabled("SaveButton"));
}

// Qt hands the program an argument of bytes that are not UTF-8 with U+FFFD for each bad byte;
// the file of that text is another one.
void TestMain::argumentThatIsNotKeptExactlyIsRefused()
{
    SKIP_UNLESS_POSIX(
        "names are bytes only on POSIX; Windows names are UTF-16, which every name keeps exactly");
    // This file really has U+FFFD in its name. Beside it lies one with the byte FF, whose name Qt
    // would hand over as the very same text, so the argument alone does not tell which is meant.
    const QString shown = writeSavegame(QStringLiteral("\uFFFD.ess"), wellFormedSavegame());
    const TFileAtBytes notUtf8(QFile::encodeName(FDir->path()) + "/\xff.ess",
                               wellFormedSavegame().bytes());
    QVERIFY(notUtf8.isWritten());

    SeenBox box;
    answerBox(box, QMessageBox::Ok, QStringLiteral("the box that refuses the name"));
    start({shown});
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QStringLiteral("not valid UTF-8")), qPrintable(box.text));
    // Nothing at all is taken over, neither the name nor its buttons, in contrast to a file that
    // was opened and found unusable.
    QCOMPARE(text("ebOpen"), QString());
    QCOMPARE(text("ebStatus"), QString());
    QVERIFY(!enabled("SaveButton"));
    QVERIFY(!enabled("FixMeButton"));
}

// The program hands the window an argument with the bytes of a name that is not UTF-8 kept; the
// window cannot open it and says why, rather than coming up empty without a word.
void TestMain::argumentThatIsNotUtf8IsRefusedWithItsReason()
{
    SKIP_UNLESS_POSIX("names that are bytes; a Windows name is always text");
    const TFileAtBytes notUtf8(QFile::encodeName(FDir->path()) + "/\xff.ess",
                               wellFormedSavegame().bytes());
    QVERIFY(notUtf8.isWritten());

    SeenBox box;
    answerBox(box, QMessageBox::Ok, QStringLiteral("the box that refuses the name"));
    // decodeNativeName() keeps the odd byte in the string, so the window can tell this name from
    // one with U+FFFD and can print the byte in its message.
    start({decodeNativeName(QFile::encodeName(FDir->path()) + "/\xff.ess")});
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The doubled backslash stands for one in the box: the byte is spelled out as \xFF, where
    // U+FFFD would not show which byte is at fault.
    QCOMPARE(box.text, QStringLiteral("Cannot open file %1/\\xFF.ess: its name is not valid UTF-8 "
                                      "text, so it would name another file. Rename the file and "
                                      "open it again.")
                           .arg(FDir->path()));
    QCOMPARE(text("ebOpen"), QString());
    QCOMPARE(text("ebStatus"), QString());
    QVERIFY(!enabled("SaveButton"));
    QVERIFY(!enabled("FixMeButton"));

    // Such a name that names nothing is passed over, as any argument that names no file.
    SeenBox none;
    answerBox(none);
    // No file with the byte FE was written. The refusal above therefore depends on the file's
    // existence and not on the name alone.
    start({decodeNativeName(QFile::encodeName(FDir->path()) + "/\xfe.ess")});
    QVERIFY(cancelPendingWatches());
    QVERIFY(!none.seen);
}

void TestMain::openConfirmedLoadsTheChosenFile()
{
    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(QStringLiteral("chosen.ess"), save);
    start({});

    // The second round opens the dialog with a file already loaded. It must come up with an empty
    // name again, and loading the same file twice must give the same result.
    for (int round = 0; round < 2; ++round) {
        // Starts with a text no dialog proposes, so a handler that never ran is told apart from an
        // empty proposal.
        QString proposed = QStringLiteral("not asked");
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            proposed = name->text();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        click("OpenButton");
        QCOMPARE(proposed, QString());
        // The dialog's result is shown with the system's separators, on Windows with backslashes.
        // The output name follows the same rule.
        QCOMPARE(text("ebOpen"), QDir::toNativeSeparators(path));
        QCOMPARE(text("ebSave"), QDir::toNativeSeparators(FDir->filePath("TNR_chosen.ess")));
        QCOMPARE(text("ebStatus"), QStringLiteral("Byte found"));
        QCOMPARE(text("heByte"), QStringLiteral("49"));
        QVERIFY(enabled("SaveButton"));
        QVERIFY(enabled("FixMeButton"));
    }
}

void TestMain::openCancelledKeepsThePreviousValues()
{
    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(QStringLiteral("first.ess"), save);
    start({path});

    cancelFileDialog();
    click("OpenButton");
    // The Open command disables both buttons and clears the status before it shows its dialog, and
    // cancelling does not bring them back. The file names and the displays stay, so the window
    // shows values it can no longer save.
    QVERIFY(!enabled("SaveButton"));
    QVERIFY(!enabled("FixMeButton"));
    QCOMPARE(text("ebStatus"), QString());
    QCOMPARE(text("ebOpen"), path);
    QCOMPARE(text("ebSave"), FDir->filePath("TNR_first.ess"));
    QCOMPARE(text("heByte"), QStringLiteral("49"));
    QCOMPARE(text("he4Bytes"), QStringLiteral("49000000"));
}

void TestMain::openOfANamedPipeSaysWhatItIs()
{
    // A named pipe without a writer: opening it to read would wait for ever.
    const QString path = FDir->filePath(QStringLiteral("pipe.ess"));
    // Not every system or file system can hold such an entry. The test is skipped there, since
    // nothing has been shown either way.
    if (!makeSpecialFile(path, TSpecialFile::NamedPipe))
        QSKIP("a named pipe cannot be made here");
    start({});

    SeenBox box;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        // Armed from inside the dialog's handler, before Return is pressed, because the box comes
        // up as a consequence of that key.
        answerBox(box);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    click("OpenButton");
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.text, path + QStringLiteral(" is a named pipe, not a savegame file."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The name is kept although nothing was loaded, so the user sees which entry the box was
    // about.
    QCOMPARE(text("ebOpen"), path);
    QCOMPARE(text("ebStatus"), QString());
    QVERIFY(!enabled("FixMeButton"));
}

void TestMain::everyLoadStartsFromZeroDisplays_data()
{
    QTest::addColumn<QByteArray>("image");
    // A column of its own and not a null image, because this row is also the only one in which the
    // old values survive.
    QTest::addColumn<bool>("tooLargeToHold"); // a sparse file past the size limit, not image
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("byte");
    QTest::addColumn<QString>("fourBytes");
    QTest::addColumn<QString>("floatText");

    // Each file is opened after the well-formed savegame, whose values the window then shows.
    QTest::newRow("a short file shows no value of the previous savegame")
        << QByteArray("TES4") << false << "0"
        << "0"
        << "0"
        << "0";
    QTest::newRow("a file without the signature shows none")
        << QByteArray("NOT A SAVEGAME AT ALL") << false << "0"
        << "0"
        << "0"
        << "0";
    QTest::newRow("a savegame without the marker shows none")
        << TSavegameBuilder().signature().filler(50).bytes() << false << "0"
        << "0"
        << "0"
        << "0";
    // Built once so that the row's file and its expected address come from the same builder.
    const TSavegameBuilder nan = wellFormedSavegame("\x00\x00\xC0\x7F");
    QTest::newRow("four bytes of a NaN show the located byte and zeros")
        << nan.bytes() << false << hex(nan.address()) << "7F"
        << "0"
        << "0";
    // The file is turned down for its size before the displays are reset, so the expected values
    // are those of first.ess.
    QTest::newRow("a file that cannot be loaded keeps every value")
        << QByteArray() << true << hex(wellFormedSavegame().address()) << "49"
        << "49000000"
        << "524288";
}

void TestMain::everyLoadStartsFromZeroDisplays()
{
    QFETCH(QByteArray, image);
    QFETCH(bool, tooLargeToHold);
    QFETCH(QString, address);
    QFETCH(QString, byte);
    QFETCH(QString, fourBytes);
    QFETCH(QString, floatText);

    start({writeSavegame(QStringLiteral("first.ess"), wellFormedSavegame())});
    // Makes sure that the first file's values are on display. If they were not, zeros after the
    // second load would prove nothing.
    QCOMPARE(text("he4Bytes"), QStringLiteral("49000000"));
    const QString next = FDir->filePath(QStringLiteral("next.ess"));
    if (tooLargeToHold) {
        QFile file(next);
        // Resizing an empty file makes a sparse one on the usual file systems, so two gigabytes
        // need not be written.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(2147483648));
    } else {
        QVERIFY(writeFile(next, image));
    }

    SeenBox box;
    // Some rows bring up a box and some do not, and this test does not care which. The watch only
    // keeps a box from blocking, and it is cancelled without looking at the result.
    answerBox(box);
    chooseInFileDialog(next);
    click("OpenButton");
    cancelPendingWatches();

    QCOMPARE(text("heAddress"), address);
    QCOMPARE(text("heByte"), byte);
    QCOMPARE(text("he4Bytes"), fourBytes);
    QCOMPARE(text("feBytes"), floatText);
}

void TestMain::saveChoosesTheOutputPath()
{
    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    start({path});

    QString proposed;
    cancelFileDialog(&proposed);
    click("SaveButton");
    // The dialog proposes the bare file name, while ebSave holds the whole path. Cancelling leaves
    // ebSave as it was.
    QCOMPARE(proposed, QStringLiteral("TNR_game.ess"));
    QCOMPARE(text("ebSave"), FDir->filePath("TNR_game.ess"));

    // A name typed without extension gets the savegame's.
    chooseInFileDialog(FDir->filePath("repaired"));
    click("SaveButton");
    QCOMPARE(text("ebSave"), QDir::toNativeSeparators(FDir->filePath("repaired.ess")));
    QVERIFY(enabled("SaveButton"));
    QVERIFY(enabled("FixMeButton"));
    QCOMPARE(text("ebStatus"), QStringLiteral("Byte found"));
}

void TestMain::saveOntoTheOpenedFileAsksAndThenFixMeReplacesIt()
{
    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(QStringLiteral("game.ess"), save);
    start({path});

    SeenBox question;
    // The file dialog itself asks before it accepts an existing file, and the key press does not
    // return until that is answered. The answer must therefore be armed before Return is pressed.
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        answerBox(question, QMessageBox::Yes);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    click("SaveButton");
    QVERIFY(question.seen);
    QCOMPARE(text("ebSave"), QDir::toNativeSeparators(path));

    click("FixMeButton");
    QCOMPARE(text("ebStatus"), QStringLiteral("Write success"));
    QByteArray expected = save.bytes();
    // The repair changes this one byte, from 49 to 40. Every other byte and the length must be the
    // same.
    expected[save.address()] = '\x40';
    QCOMPARE(readFile(path), expected);
}

void TestMain::fixMeWritesTheRepairedCopy()
{
    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(QStringLiteral("game.ess"), save);
    start({path});

    click("FixMeButton");
    QCOMPARE(text("ebStatus"), QStringLiteral("Write success"));
    // 40000000 has the exponent bits 80 hexadecimal or 128, and 2 to the power 128 - 127 = 1 gives
    // the 2 in the float display.
    QCOMPARE(text("heByte"), QStringLiteral("40"));
    QCOMPARE(text("he4Bytes"), QStringLiteral("40000000"));
    QCOMPARE(text("feBytes"), QStringLiteral("2"));
    QCOMPARE(text("heAddress"), hex(save.address()));
    // A repair that is written ends the work on this savegame, so neither command can be given
    // again until a file is opened.
    QVERIFY(!enabled("FixMeButton"));
    QVERIFY(!enabled("SaveButton"));

    QByteArray expected = save.bytes();
    expected[save.address()] = '\x40';
    QCOMPARE(readFile(FDir->filePath("TNR_game.ess")), expected);
    // The opened file itself must not change unless it was chosen as the output.
    QCOMPARE(readFile(path), save.bytes());
}

void TestMain::fixMeAsksBeforeReplacingADifferentCopy_data()
{
    QTest::addColumn<QString>("existing"); // what the output holds before FixMe
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("answer"); // the button pressed when asked

    QTest::newRow("a copy played on since, answered No, is kept")
        << "other" << true << int(QMessageBox::No);
    QTest::newRow("a copy played on since, answered Yes, is replaced")
        << "other" << true << int(QMessageBox::Yes);
    QTest::newRow("a copy of the same size with one other byte is asked for")
        << "one byte off" << true << int(QMessageBox::No);
    // Here the output equals the opened savegame. The question must come all the same, since the
    // comparison is made with the repaired image and not with the opened one.
    QTest::newRow("a copy that differs only in the located byte is asked for")
        << "unrepaired" << true << int(QMessageBox::No);
    // A comparison over the length of the repair alone would call these two equal.
    QTest::newRow("a copy one byte longer is asked for")
        << "longer" << true << int(QMessageBox::No);
    QTest::newRow("an identical copy is written without asking")
        << "identical" << false << int(QMessageBox::NoButton);
}

void TestMain::fixMeAsksBeforeReplacingADifferentCopy()
{
    QFETCH(QString, existing);
    QFETCH(bool, asks);
    QFETCH(int, answer);

    const TSavegameBuilder save = wellFormedSavegame();
    const QString path = writeSavegame(QStringLiteral("Save 3.ess"), save);
    QByteArray repaired = save.bytes();
    repaired[save.address()] = '\x40';
    QByteArray before = repaired;
    if (existing == QLatin1String("other"))
        before = wellFormedSavegame().filler(300).bytes();
    else if (existing == QLatin1String("one byte off"))
        before[5] = char(before[5] ^ 1);
    else if (existing == QLatin1String("unrepaired"))
        before = save.bytes();
    else if (existing == QLatin1String("longer"))
        before.append('\0');
    const QString output = FDir->filePath(QStringLiteral("TNR_Save 3.ess"));
    QVERIFY(writeFile(output, before));
    start({path});

    SeenBox box;
    answerBox(box, QMessageBox::StandardButton(answer), QStringLiteral("FixMe's replace question"));
    click("FixMeButton");
    // The watch is left over exactly when no question came, so its state must be the opposite of
    // asks.
    QCOMPARE(cancelPendingWatches(), !asks);
    QCOMPARE(box.seen, asks);
    if (!asks) {
        QCOMPARE(text("ebStatus"), QStringLiteral("Write success"));
        QCOMPARE(readFile(output), repaired);
        return;
    }
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QCOMPARE(box.text,
             QStringLiteral("TNR_Save 3.ess exists and differs from this repair. Replace it?"));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // As plain text, a file name with characters such as < and & is shown as it is and not read as
    // markup.
    QCOMPARE(box.textFormat, Qt::PlainText);
    // The question belongs to the main window and is modal to it.
    QCOMPARE(box.owner, FMain.get());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    if (answer == QMessageBox::Yes) {
        QCOMPARE(text("ebStatus"), QStringLiteral("Write success"));
        QCOMPARE(readFile(output), repaired);
        QVERIFY(!enabled("FixMeButton"));
        return;
    }

    // No leaves the copy, the displays, the buttons and the image as they were.
    QCOMPARE(text("ebStatus"), QStringLiteral("Write cancelled"));
    // The file must hold its old contents byte for byte, so nothing may be written before the
    // answer is known.
    QCOMPARE(readFile(output), before);
    QCOMPARE(text("heByte"), QStringLiteral("49"));
    QCOMPARE(text("he4Bytes"), QStringLiteral("49000000"));
    QCOMPARE(text("feBytes"), QStringLiteral("524288"));
    QCOMPARE(text("heAddress"), hex(save.address()));
    QVERIFY(enabled("FixMeButton"));
    QVERIFY(enabled("SaveButton"));
    // The image is still whole: asked again and answered Yes, FixMe writes the repair.
    SeenBox again;
    answerBox(again, QMessageBox::Yes, QStringLiteral("FixMe's replace question, asked again"));
    click("FixMeButton");
    QVERIFY(again.seen);
    QCOMPARE(text("ebStatus"), QStringLiteral("Write success"));
    QCOMPARE(readFile(output), repaired);
}

// A savegame of the largest size the image holds, whose marker stands so near its end that the
// walk runs past 2147483647: the address display shows its limit, and FixMe writes nothing, also
// not at an address that a narrowing wrapped into the image (over the signature).
void TestMain::fixMeRefusesAnAddressAtTheDisplaysLimit()
{
    const QString path = FDir->filePath(QStringLiteral("largest.ess"));
    // The helper reports whether it could make the file, since one of about two gigabytes can fail
    // where room or sparse files are missing.
    QVERIFY(writeLargestCutShortSavegame(path));

    start({path});
    QCOMPARE(text("ebStatus"), QStringLiteral("Byte found"));
    // 7FFFFFFF is 2147483647, the largest signed 32-bit number. The display stops there and does
    // not wrap to a negative or small address.
    QCOMPARE(text("heAddress"), QStringLiteral("7FFFFFFF"));
    QCOMPARE(text("heByte"), QStringLiteral("0"));

    SeenBox box;
    // Yes is the answer under which an unexpected question would let the write go on, so a wrong
    // turn shows up in the checks below.
    answerBox(box, QMessageBox::Yes, QStringLiteral("an unexpected box"));
    click("FixMeButton");
    QVERIFY(cancelPendingWatches());
    QVERIFY(!box.seen);
    QCOMPARE(text("ebStatus"), QStringLiteral("Write failed"));
    // The check of the address has to come before the output is created, or an empty or partial
    // file would be left behind.
    QVERIFY(!QFileInfo::exists(FDir->filePath(QStringLiteral("TNR_largest.ess"))));
    QVERIFY(!enabled("FixMeButton"));
}

// Something other than a regular file at the output path: it is neither written into nor
// replaced.
void TestMain::fixMeThatCannotWriteReportsIt_data()
{
    QTest::addColumn<TSpecialFile>("kind");
    // The word entryKind() is expected to give for the same entry after the attempt, which shows
    // that it was not replaced by a regular file.
    QTest::addColumn<QString>("kindText");

    QTest::newRow("a folder") << TSpecialFile::Folder << "folder";
    QTest::newRow("a named pipe") << TSpecialFile::NamedPipe << "named pipe";
    QTest::newRow("a device node") << TSpecialFile::Device << "device";
}

void TestMain::fixMeThatCannotWriteReportsIt()
{
    QFETCH(TSpecialFile, kind);
    QFETCH(QString, kindText);

    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    const QString output = FDir->filePath(QStringLiteral("TNR_game.ess"));
    // Some entries need rights or a file system that the test may not have, such as a device node.
    if (!makeSpecialFile(output, kind))
        QSKIP("this entry cannot be made here");
    start({path});

    SeenBox box;
    answerBox(box);
    click("FixMeButton");
    QVERIFY(cancelPendingWatches());
    QVERIFY(!box.seen);
    QCOMPARE(text("ebStatus"), QStringLiteral("Write failed"));
    // The displays already show the repaired value although the write failed. In contrast to an
    // answer of No, this cannot be repeated: both buttons are disabled.
    QCOMPARE(text("he4Bytes"), QStringLiteral("40000000"));
    QVERIFY(!enabled("FixMeButton"));
    QVERIFY(!enabled("SaveButton"));
    QCOMPARE(entryKind(output), kindText);
    // Hidden and System are in the filter so that a leftover temporary file or a special entry
    // would be listed too. QDir sorts by name without regard to case, which puts game.ess before
    // TNR_game.ess.
    QCOMPARE(QDir(FDir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"game.ess", "TNR_game.ess"}));
}

void TestMain::waitCursorWhileLoadingAndSaving()
{
    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    start({});
    // The status line is set in the middle of the load and of the save.
    QStringList seen;
    // The slot runs while the command is still inside its work, the only moment when the cursor
    // can be seen. It writes into a local list, so the connection is cut before the list goes out
    // of scope.
    const QMetaObject::Connection watch =
        connect(control<QLineEdit>("ebStatus"), &QLineEdit::textChanged, this,
                [&seen](const QString &status) {
                    seen << status + (showsWaitCursor() ? QStringLiteral(", waiting")
                                                        : QStringLiteral(", not waiting"));
                });

    chooseInFileDialog(path);
    click("OpenButton");
    // The override must be taken back completely each time, since Qt keeps overrides on a stack
    // and one left over would stay for the whole program.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    click("FixMeButton");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    disconnect(watch);
    // Just two entries are expected. Open also clears the status, but it is empty already, and
    // textChanged is sent only when the text really changes.
    QCOMPARE(seen, (QStringList{"Byte found, waiting", "Write success, waiting"}));
}

void TestMain::buttonStatesFollowTheCommands_data()
{
    QTest::addColumn<QString>("argument"); // "good", "bad", or none
    QTest::addColumn<QString>("command");  // what is done after the start
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("fixMeEnabled");
    QTest::addColumn<QString>("status");

    QTest::newRow("started without a file") << ""
                                            << "" << false << false << "";
    QTest::newRow("started with a savegame") << "good"
                                             << "" << true << true << "Byte found";
    QTest::newRow("started with a file that is no savegame") << "bad"
                                                             << "" << true << false << "";
    // Looks at the window while the dialog is up, which shows that the buttons are disabled before
    // the user has chosen anything.
    QTest::newRow("open pressed, seen in the dialog") << "good"
                                                      << "open-peek" << false << false << "";
    QTest::newRow("open cancelled") << "good"
                                    << "open-cancel" << false << false << "";
    QTest::newRow("open confirmed") << ""
                                    << "open-good" << true << true << "Byte found";
    QTest::newRow("open confirmed on no savegame") << "good"
                                                   << "open-bad" << true << false << "";
    QTest::newRow("save cancelled") << "good"
                                    << "save-cancel" << true << true << "Byte found";
    // Save stays available without a located byte, and cancelling it changes nothing.
    QTest::newRow("save pressed without a located byte") << "bad"
                                                         << "save-cancel" << true << false << "";
    QTest::newRow("fixme pressed") << "good"
                                   << "fixme" << false << false << "Write success";
}

void TestMain::buttonStatesFollowTheCommands()
{
    QFETCH(QString, argument);
    QFETCH(QString, command);
    QFETCH(bool, saveEnabled);
    QFETCH(bool, fixMeEnabled);
    QFETCH(QString, status);

    const QString good = writeSavegame(QStringLiteral("good.ess"), wellFormedSavegame());
    // Plain text without the signature is turned down without a box, so the commands below need no
    // watch for one.
    const QString bad =
        writeSavegame(QStringLiteral("bad.ess"), TSavegameBuilder().raw("NOT A SAVEGAME AT ALL"));
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << (argument == QLatin1String("good") ? good : bad);
    start(arguments);

    bool seenSave = false;
    bool seenFixMe = false;
    // The row that uses these expects false for both buttons, the same as their starting values.
    // Only this text proves that the handler ran.
    QString seenStatus = QStringLiteral("not seen");
    if (command == QLatin1String("open-peek")) {
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            seenSave = enabled("SaveButton");
            seenFixMe = enabled("FixMeButton");
            seenStatus = text("ebStatus");
            dialog->reject();
        });
        click("OpenButton");
        QCOMPARE(seenSave, saveEnabled);
        QCOMPARE(seenFixMe, fixMeEnabled);
        QCOMPARE(seenStatus, status);
        return;
    }
    // Has to stand before the test for the common beginning "open-", which would otherwise take
    // this command and choose a file.
    if (command == QLatin1String("open-cancel")) {
        cancelFileDialog();
        click("OpenButton");
    } else if (command.startsWith(QLatin1String("open-"))) {
        chooseInFileDialog(command == QLatin1String("open-good") ? good : bad);
        click("OpenButton");
    } else if (command == QLatin1String("save-cancel")) {
        cancelFileDialog();
        click("SaveButton");
    } else if (command == QLatin1String("fixme")) {
        click("FixMeButton");
    }
    QCOMPARE(enabled("SaveButton"), saveEnabled);
    QCOMPARE(enabled("FixMeButton"), fixMeEnabled);
    QCOMPARE(text("ebStatus"), status);
    // Open and Close are never disabled, so there is a way on from each of these states.
    QVERIFY(enabled("OpenButton"));
    QVERIFY(enabled("CloseButton"));
}

void TestMain::controlsAreNamedAndLaidOut()
{
    start({});
    QCOMPARE(FMain->windowTitle(), QStringLiteral("Tandrel"));
    // The layout is given for text 13 pixels high and grows with the font. At a height of 26 the
    // scale is 2, and the window measures 1264 by 304.
    const double scale = QFontMetrics(FMain->font()).height() / 13.0;
    QCOMPARE(FMain->size(), QSize(qRound(632 * scale), qRound(152 * scale)));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(FMain->minimumSize(), FMain->maximumSize());
    QVERIFY(FMain->font().bold());
    // The stand-in face is as high as the one the layout is given for, so the window keeps its
    // designed size.
    if (QFontInfo(FMain->font()).family() == QLatin1String("DejaVu Sans") &&
        FMain->logicalDpiY() == 96)
        QCOMPARE(FMain->size(), QSize(632, 152));

    struct Expected
    {
        const char *name;
        // What a screen reader gets: the accessible name or, for a button without one, its caption
        // with the & that marks the Alt letter.
        const char *spoken;
        // Position and width are compared after scaling. The height is only a lower bound, because
        // a control may need more room for its font.
        QRect geometry; // at 13 pixels of text height
    };
    const Expected controls[] = {
        {"CloseButton", "&Close", {552, 120, 75, 25}},
        {"ebOpen", "Savegame file", {88, 20, 537, 21}},
        {"OpenButton", "&Open", {8, 18, 73, 25}},
        {"ebSave", "Output file", {88, 48, 537, 21}},
        {"SaveButton", "&Save", {8, 46, 73, 25}},
        {"FixMeButton", "&FixMe", {8, 120, 73, 25}},
        {"heByte", "Byte", {224, 122, 41, 22}},
        {"he4Bytes", "4 Bytes", {272, 122, 89, 22}},
        {"feBytes", "Float", {368, 122, 105, 22}},
        {"heAddress", "Address", {136, 122, 81, 22}},
        {"hePreset", "Preset", {88, 122, 41, 22}},
        {"ebStatus", "Status", {88, 76, 177, 21}},
    };
    for (const Expected &expected : controls) {
        QWidget *widget = control(expected.name);
        // Checked first, with the name in the message, since the lines below use the widget.
        QVERIFY2(widget, expected.name);
        const QString spoken = widget->accessibleName().isEmpty()
                                   ? qobject_cast<QAbstractButton *>(widget)->text()
                                   : widget->accessibleName();
        QCOMPARE(spoken, QLatin1String(expected.spoken));
        QCOMPARE(widget->pos(), QPoint(qRound(expected.geometry.x() * scale),
                                       qRound(expected.geometry.y() * scale)));
        QCOMPARE(widget->width(), qRound(expected.geometry.width() * scale));
        QVERIFY(widget->height() >= qRound(expected.geometry.height() * scale));
    }

    const std::pair<const char *, const char *> labels[] = {
        {"Label3", "Filename:"},
        {"Label4", "Status:"},
        {"Label1", "First byte 49 and higher = stuck animation"},
        {"Label2", "First byte 40..48 = working animation"},
        {"lPreset", "Preset:"},
        {"lAddress", "Address:"},
        {"lByte", "Byte:"},
        {"Label6", "4 Bytes:"},
        {"Label5", "Float:"},
    };
    for (const auto &[name, caption] : labels)
        QCOMPARE(text(name), QLatin1String(caption));

    // Each label shows its whole caption inside the window, clear of every other control.
    const QList<QWidget *> placed = FMain->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const auto &[name, caption] : labels) {
        auto *label = control<QLabel>(name);
        QVERIFY2(FMain->rect().contains(label->geometry()), name);
        // QLabel cuts off a caption wider than itself, so the width must reach the advance of the
        // whole text.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
        for (QWidget *other : placed)
            QVERIFY2(other == label || !label->geometry().intersects(other->geometry()),
                     qPrintable(QStringLiteral("%1 overlaps %2").arg(name, other->objectName())));
    }
}

// The widest characters depend on the installed font, so these rows describe a shape and the test
// fills in the characters.
void TestMain::displaysShowTheirWidestTextsWhole_data()
{
    // In shown, h stands for the widest hexadecimal digit, d for the widest decimal digit and s
    // for the wider decimal separator of the display's font.
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("shown");

    QTest::newRow("address 1000005B") << "heAddress"
                                      << "1000005B";
    QTest::newRow("address of the widest 8 digits") << "heAddress"
                                                    << "hhhhhhhh";
    QTest::newRow("four bytes FFFFFFFF") << "he4Bytes"
                                         << "FFFFFFFF";
    QTest::newRow("four bytes of the widest 8 digits") << "he4Bytes"
                                                       << "hhhhhhhh";
    QTest::newRow("byte FF") << "heByte"
                             << "FF";
    QTest::newRow("byte of the widest 2 digits") << "heByte"
                                                 << "hh";
    QTest::newRow("preset of the widest 2 digits") << "hePreset"
                                                   << "hh";
    // The largest finite single is about 3.4 times 10 to the 38th. With its minus sign it takes 17
    // characters.
    QTest::newRow("float of the largest single") << "feBytes"
                                                 << "-3.40282346639E38";
    // A negative exponent adds one character to the row above: sign, digit, separator, eleven
    // digits and E-12 make 18.
    QTest::newRow("float of 18 characters") << "feBytes"
                                            << "-2.19584181567E-12";
    QTest::newRow("float of the widest digits with the longest exponent") << "feBytes"
                                                                          << "-dsdddddddddddE-1d";
    QTest::newRow("float of the widest digits in fixed notation") << "feBytes"
                                                                  << "-0s000dddddddddddd";
    QTest::newRow("status of the longest text") << "ebStatus"
                                                << "Could not read filetype";
}

namespace {

// The character of set that is widest in metrics.
QChar widestOf(const QString &set, const QFontMetrics &metrics)
{
    // Starts with the first character, so the set must not be empty. Of several equally wide ones
    // the first is kept.
    QChar widest = set.front();
    for (QChar c : set)
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest))
            widest = c;
    return widest;
}

// Gives the test QLineEdit's protected style option, as its paint uses it.
struct TLineEditStyle : QLineEdit
{
    using QLineEdit::initStyleOption;
};

int caretX(const QLineEdit *edit)
{
    // The rectangle is given in the edit's own coordinates and follows its scrolling, which the
    // comparison at the end of displaysShowTheirWidestTextsWhole() relies on.
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

} // namespace

void TestMain::displaysShowTheirWidestTextsWhole()
{
    QFETCH(QString, display);
    QFETCH(QString, shown);

    start({});
    auto *edit = control<QLineEdit>(qPrintable(display));
    // Debian's package depends on the narrow face, so a system that lacks it is a fault here;
    // elsewhere the displays keep the window's wider face and scroll what does not fit.
    const QString face = QFontInfo(edit->font()).family();
    // The status line is exempt, because it is not one of the displays that are meant to use the
    // narrow face.
    if (display != QLatin1String("ebStatus") && face != QLatin1String("Liberation Sans Narrow") &&
        face != QLatin1String("Arial Narrow")) {
        const QString why =
            QStringLiteral("The displays fall back to %1: no narrow face is installed (Debian 13: "
                           "fonts-liberation-sans-narrow, Debian 12: fonts-liberation)");
#ifdef Q_OS_LINUX
        QFAIL(qPrintable(why.arg(face)));
#else
        QSKIP(qPrintable(why.arg(face)));
#endif
    }
    const QFontMetrics metrics(edit->font());
    // replace() minds the case, so a capital D put in here as the widest hexadecimal digit is not
    // taken for a d by the next line.
    shown.replace(QLatin1Char('h'), widestOf(QStringLiteral("0123456789ABCDEF"), metrics));
    shown.replace(QLatin1Char('d'), widestOf(QStringLiteral("0123456789"), metrics));
    shown.replace(QLatin1Char('s'), widestOf(QStringLiteral(".,"), metrics));

    // The line edit lays its text out inside the frame and the text margins, which keep the
    // spin pair clear, two pixels from either side, and scrolls a text that leaves no pixel
    // for the caret.
    QStyleOptionFrame option;
    (edit->*&TLineEditStyle::initStyleOption)(&option);
    // The text margins have to be taken off by hand, since the style's contents rectangle knows
    // only the frame.
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    constexpr int sideMargin = 2;
    constexpr int caret = 1;
    // What is left for the text itself. Contents 80 pixels wide give 80 - 2 * 2 - 1 = 75, so a
    // text of 75 pixels fits and one of 76 would scroll.
    const int textArea = contents.width() - 2 * sideMargin - caret;
    const int advance = metrics.horizontalAdvance(shown);
    QVERIFY2(advance <= textArea, qPrintable(QStringLiteral("%1 needs %2 pixels, %3 has %4")
                                                 .arg(shown)
                                                 .arg(advance)
                                                 .arg(display)
                                                 .arg(textArea)));

    // Shown with the caret at its end, as a write leaves it, the text does not scroll: the
    // caret stands its whole advance right of where it stands in an empty box.
    edit->clear();
    // QLineEdit works out its scroll position while painting, so the edit must be painted before
    // each reading of the caret.
    edit->repaint();
    const int emptyCaret = caretX(edit);
    edit->setText(shown);
    edit->repaint();
    // A text that scrolled would have moved the caret back to the left, and the difference would
    // be smaller than the advance. This checks the calculation above against what the widget
    // really does.
    QCOMPARE(caretX(edit) - emptyCaret, advance);
}

void TestMain::tabCyclesTheButtonsAndThePreset()
{
    start({});
    QCOMPARE(QApplication::focusWidget(), control("CloseButton"));
    QStringList cycle;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        cycle << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(cycle, QStringList({"OpenButton", "hePreset", "CloseButton"}));

    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    // Destroys the first window before the second is built, so that the focus cannot stay in the
    // old one.
    FMain.reset();
    start({path});
    cycle.clear();
    // With a savegame loaded all the buttons are enabled, and two more stops join the circle
    // between Open and the preset.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        cycle << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(cycle,
             QStringList({"OpenButton", "SaveButton", "FixMeButton", "hePreset", "CloseButton"}));
}

void TestMain::altLettersPressTheButtons()
{
    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    start({path});

    // A mnemonic presses its button the way a click does, a moment later.
    bool asked = false;
    whenModal<QFileDialog>([&asked](QFileDialog *dialog) {
        asked = true;
        dialog->reject();
    });
    QTest::keyClick(FMain.get(), Qt::Key_S, Qt::AltModifier);
    // The button's action comes after the key event has been handled, so the test has to keep the
    // event loop running until the dialog has been answered.
    QTRY_VERIFY(asked);
    // The offscreen platform gives the focus back to no window once a dialog closes.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Shortcuts reach only the active window. Without this step the next Alt key would do nothing.
    FMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FMain.get()));

    QTest::keyClick(FMain.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(text("ebStatus"), QStringLiteral("Write success"));

    // Set back, or the wait below would succeed at once on the answer to the Save dialog.
    asked = false;
    whenModal<QFileDialog>([&asked](QFileDialog *dialog) {
        asked = true;
        dialog->reject();
    });
    QTest::keyClick(FMain.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(asked);
    // Opening clears "Write success", and cancelling the dialog does not restore it.
    QCOMPARE(text("ebStatus"), QString());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    FMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FMain.get()));

    // Comes last because it closes the window, which is still owned by FMain and can be asked
    // whether it is visible.
    QTest::keyClick(FMain.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!FMain->isVisible());
}

void TestMain::enterOnCloseEndsTheProgram()
{
    start({});
    // Close has the focus when the window comes up, so Return right after the start presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!FMain->isVisible());
}

void TestMain::readOnlyDisplaysOnlyBeep()
{
    const QString path = writeSavegame(QStringLiteral("game.ess"), wellFormedSavegame());
    start({path});
    auto beeps = std::make_unique<TBeepRecorder>();

    auto *byte = control<QLineEdit>("heByte");
    // The display is left out of the Tab circle but takes the focus on a click, which the keys
    // below need.
    QTest::mouseClick(byte, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), byte);
    QTest::keyClick(byte, Qt::Key_Up);
    QTest::keyClick(byte, Qt::Key_Down);
    QTest::keyClicks(byte, QStringLiteral("12"));
    QCOMPARE(byte->text(), QStringLiteral("49"));
    // Up, Down and the two digits are four key presses, and two sounds are expected for them in
    // all. The value stays 49 throughout.
    QCOMPARE(beeps->sounds().size(), 2);
    beeps.reset();

    // The text can still be selected and copied.
    byte->selectAll();
    byte->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("49"));
}

void TestMain::presetHoldsAtMostTwoCharacters()
{
    start({});
    // Tab brings the focus into the preset and selects its text, as a user reaches it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *preset = control<QLineEdit>("hePreset");
    QCOMPARE(QApplication::focusWidget(), preset);
    QCOMPARE(preset->selectedText(), QStringLiteral("40"));
    // The selected 40 is replaced by the 1, the 2 follows, and the 3 finds the field full and is
    // dropped, which leaves 12.
    QTest::keyClicks(preset, QStringLiteral("123"));
    QCOMPARE(preset->text(), QStringLiteral("12"));
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
