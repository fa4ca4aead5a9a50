// SPDX-License-Identifier: MIT
#include "tests/fixtures/modalwatch.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"

#include "toolkit/widgets/opendialog.h"
#include "toolkit/widgets/savedialog.h"

// Qt
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
// C++
#include <memory>

namespace {

// Names and patterns alternate, separated by bars. Entries are numbered from 1, so 2 is "All
// files".
const QString SavegameFilter = QStringLiteral("Savegames|*.ess|All files|*.*");

enum class Kind
{
    Open,
    Save,
};

// The two dialogs as the window sets them up.
std::unique_ptr<TFileDialog> dialogOf(Kind kind)
{
    // The open dialog gets its filter index before the filter text, so setting the text must leave
    // the index alone. The save dialog gets a default extension instead.
    std::unique_ptr<TFileDialog> dialog;
    if (kind == Kind::Open) {
        dialog = std::make_unique<TOpenDialog>();
        dialog->setFilterIndex(2);
        dialog->setOptions(ofPathMustExist | ofFileMustExist | ofShareAware | ofEnableSizing);
    } else {
        dialog = std::make_unique<TSaveDialog>();
        dialog->setDefaultExt(QStringLiteral("ess"));
        dialog->setOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofShareAware |
                           ofNoReadOnlyReturn | ofEnableSizing);
    }
    dialog->setFilter(SavegameFilter);
    return dialog;
}

// When a check fails here it ends this helper and marks the test as failed, but the caller still
// goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("TES4SAVEGAME");
}

void typeAndEnter(QFileDialog *dialog, const QString &text)
{
    // Finds the field by the object name that Qt's own dialog gives it. A native dialog would have
    // no such child.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // Like a user, type into the dialog while it is the active window.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    edit->setFocus();
    // The field may already hold a suggested name, which would otherwise stay in front of the
    // typed text.
    edit->clear();
    QTest::keyClicks(edit, text);
    // The key press may bring up a message box before it returns, so callers arrange the answer to
    // an expected box first.
    QTest::keyClick(edit, Qt::Key_Return);
}

QComboBox *filterBox(QFileDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

// The names the dialog lists as choosable in the folder it shows.
QStringList listedNames(QFileDialog *dialog)
{
    // Reads through the list view's model and root, which follow the folder shown.
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
        // Names that do not fit the filter may still be in the model, but disabled. Counting just
        // the enabled ones gives what a user could choose.
        if (index.flags() & Qt::ItemIsEnabled)
            names << index.data().toString();
    }
    // Makes the result independent of the order in which the model lists the names.
    names.sort();
    return names;
}

} // namespace

// Execute() does not return until its dialog is finished, so each test first leaves a callback
// with whenModal and then calls Execute(). The callback acts as the user and notes what it sees;
// most results are checked after the dialog has gone. Tests run in the order declared, and the
// listing test must stay ahead of the ones that add files and folders to FDir.
class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void filterShowsTwoNamedEntries_data();
    void filterShowsTwoNamedEntries();
    void filterIndexRememberedAfterConfirmOnly_data();
    void filterIndexRememberedAfterConfirmOnly();
    void defaultExtGivenToANameWithout_data();
    void defaultExtGivenToANameWithout();
    void typedMissingFolderRefused_data();
    void typedMissingFolderRefused();
    void openRefusesAMissingFile();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void saveAsksBeforeTheExtensionNamesAFile_data();
    void saveAsksBeforeTheExtensionNamesAFile();
    void saveRefusesWhatCannotBeWritten_data();
    void saveRefusesWhatCannotBeWritten();
    void refusesANameThatIsNotKeptExactly_data();
    void refusesANameThatIsNotKeptExactly();
    void detailColumnsShowTheirTextsWholeInGerman();

private:
    // Shared by the tests and removed with its contents at the end. It starts with "Save 12.ess"
    // and "README", and tests that need different contents make a folder of their own or add to
    // this one.
    QTemporaryDir FDir;
};

void TestFileDialogs::initTestCase()
{
    // The tests look for the child widgets of Qt's own dialog, so the system's dialogs must be off
    // before the first one is made.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Qt's dialog keeps its history in the user's settings; keep the tests' out of them.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(FDir.isValid());
    // One name that fits the savegame filter and one without a dot, which tells the two filter
    // entries apart.
    touch(FDir.filePath(QStringLiteral("Save 12.ess")));
    touch(FDir.filePath(QStringLiteral("README")));
}

void TestFileDialogs::cleanup()
{
    // Runs after each test and data row. A callback still waiting means that its dialog or box did
    // not appear; it is withdrawn so that it cannot act on a dialog of the next test.
    QVERIFY2(!cancelPendingWatches(), "an expected modal widget did not come up");
}

void TestFileDialogs::filterShowsTwoNamedEntries_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("Savegames lists only savegames") << 1 << QStringList{"Save 12.ess"};
    // README has no dot, yet "*.*" must list it. Taken as an ordinary glob, that pattern would
    // leave it out.
    QTest::newRow("All files lists a name without a dot")
        << 2 << QStringList{"README", "Save 12.ess"};
}

void TestFileDialogs::filterShowsTwoNamedEntries()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, listed);

    auto dialog = dialogOf(Kind::Open);
    dialog->setFilterIndex(filterIndex);
    // A path that ends in a slash has no file name, so it just makes the dialog open in that
    // folder.
    dialog->setFileName(FDir.path() + u'/');
    QStringList entries;
    int shown = -1;
    QStringList names;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        for (int i = 0; i < filterBox(fileDialog)->count(); ++i)
            entries << filterBox(fileDialog)->itemText(i);
        shown = filterBox(fileDialog)->currentIndex();
        // The folder is read in the background, so the names may come in after the dialog has
        // opened.
        QTRY_COMPARE(listedNames(fileDialog), listed);
        names = listedNames(fileDialog);
        fileDialog->reject();
    });
    QVERIFY(!dialog->Execute());

    QCOMPARE(entries, (QStringList{"Savegames", "All files"}));
    // The dialog class counts entries from 1 and the combo box from 0.
    QCOMPARE(shown, filterIndex - 1);
    QCOMPARE(names, listed);
}

void TestFileDialogs::filterIndexRememberedAfterConfirmOnly_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("filterIndex");

    QTest::newRow("confirmed keeps the entry chosen") << true << 1;
    QTest::newRow("cancelled keeps the previous entry") << false << 2;
}

void TestFileDialogs::filterIndexRememberedAfterConfirmOnly()
{
    QFETCH(bool, confirm);
    QFETCH(int, filterIndex);

    auto dialog = dialogOf(Kind::Open);
    // An absolute path, so the result does not depend on the folder in which the dialog happens to
    // open.
    const QString path = FDir.filePath(QStringLiteral("Save 12.ess"));
    QString picked;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        // The user picks the other entry, "Savegames", from the list.
        QTest::keyClick(filterBox(fileDialog), Qt::Key_Up);
        // Shows that the key press did change the entry. Without this the cancelled row would pass
        // even if nothing had been picked.
        picked = filterBox(fileDialog)->currentText();
        if (confirm)
            typeAndEnter(fileDialog, path);
        else
            fileDialog->reject();
    });

    QCOMPARE(dialog->Execute(), confirm);
    QCOMPARE(picked, QStringLiteral("Savegames"));
    // The dialog starts with entry 2. A confirmed choice of "Savegames" makes it 1, while
    // cancelling leaves it at 2.
    QCOMPARE(dialog->FilterIndex(), filterIndex);
    // The dialog gives the name with the system's separators.
    QCOMPARE(dialog->FileName(), confirm ? QDir::toNativeSeparators(path) : QString());
}

void TestFileDialogs::defaultExtGivenToANameWithout_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("no extension gets .ess") << "repaired"
                                            << "repaired.ess";
    // The extension is added to a name without one; it does not replace the one the user typed.
    QTest::newRow("another extension stays") << "repaired.bak"
                                             << "repaired.bak";
}

void TestFileDialogs::defaultExtGivenToANameWithout()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);

    auto dialog = dialogOf(Kind::Save);
    // The suggested name also sets the folder, so the bare name typed later ends up in FDir.
    // Neither expected file exists there, so no question about replacing comes up.
    dialog->setFileName(FDir.filePath(QStringLiteral("TNR_Save 12.ess")));
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) { typeAndEnter(fileDialog, typed); });

    QVERIFY(dialog->Execute());
    QCOMPARE(dialog->FileName(), QDir::toNativeSeparators(FDir.filePath(chosen)));
}

void TestFileDialogs::typedMissingFolderRefused_data()
{
    QTest::addColumn<Kind>("kind");

    QTest::newRow("open") << Kind::Open;
    QTest::newRow("save") << Kind::Save;
}

void TestFileDialogs::typedMissingFolderRefused()
{
    QFETCH(Kind, kind);

    auto dialog = dialogOf(kind);
    // This folder is not created by any test, so a path inside it cannot be valid for opening or
    // for saving.
    const QString missingFolder = FDir.filePath(QStringLiteral("gone"));
    SeenBox warning;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        // Has to be in place before the name is entered, as the warning may appear while the
        // Return key is still being handled.
        answerBox(warning);
        typeAndEnter(fileDialog, missingFolder + QStringLiteral("/x.ess"));
        // Read before the dialog is rejected, because it tells whether the refusal left the user
        // with the dialog to try again.
        stayedOpen = fileDialog->isVisible();
        // The refused name leaves the dialog open, so Execute() would not return without this.
        fileDialog->reject();
    });

    QVERIFY(!dialog->Execute());
    QVERIFY(warning.seen);
    // The warning has to name the folder that is missing, written with the system's separators.
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(missingFolder)),
             qPrintable(warning.text));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY(stayedOpen);
}

void TestFileDialogs::openRefusesAMissingFile()
{
    auto dialog = dialogOf(Kind::Open);
    SeenBox warning;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        answerBox(warning);
        // The folder exists this time, so the refusal concerns the file alone.
        typeAndEnter(fileDialog, FDir.filePath(QStringLiteral("none.ess")));
        stayedOpen = fileDialog->isVisible();
        fileDialog->reject();
    });

    // False because the callback cancels in the end; the refusal itself shows in the warning and
    // in stayedOpen.
    QVERIFY(!dialog->Execute());
    QVERIFY(warning.seen);
    QVERIFY2(warning.text.contains(QStringLiteral("none.ess")), qPrintable(warning.text));
    QVERIFY(stayedOpen);
}

void TestFileDialogs::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("yes replaces") << QMessageBox::Yes;
    QTest::newRow("no keeps the dialog open") << QMessageBox::No;
}

void TestFileDialogs::saveAsksBeforeReplacing()
{
    QFETCH(QMessageBox::StandardButton, answer);

    auto dialog = dialogOf(Kind::Save);
    const QString existing = FDir.filePath(QStringLiteral("Save 12.ess"));
    SeenBox question;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        // The answer comes from the data row, so the same steps run once with Yes and once with
        // No.
        answerBox(question, answer);
        typeAndEnter(fileDialog, existing);
        stayedOpen = fileDialog->isVisible();
        // After Yes the dialog has already closed with a result. After No it waits for another
        // name and must be cancelled to let Execute() return.
        if (stayedOpen)
            fileDialog->reject();
    });

    const bool replaced = answer == QMessageBox::Yes;
    QCOMPARE(dialog->Execute(), replaced);
    QVERIFY(question.seen);
    QVERIFY2(question.text.contains(QStringLiteral("Save 12.ess")), qPrintable(question.text));
    // Compares the whole set, so an additional Cancel button would fail the test as well.
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(stayedOpen, !replaced);
    if (replaced)
        QCOMPARE(dialog->FileName(), QDir::toNativeSeparators(existing));
}

void TestFileDialogs::saveAsksBeforeTheExtensionNamesAFile_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    QTest::newRow("yes replaces") << QMessageBox::Yes;
    QTest::newRow("no shows the dialog again") << QMessageBox::No;
}

// "Save 12" names no file, but "Save 12.ess", which the extension makes of it, does.
void TestFileDialogs::saveAsksBeforeTheExtensionNamesAFile()
{
    QFETCH(QMessageBox::StandardButton, answer);

    auto dialog = dialogOf(Kind::Save);
    const QString existing = FDir.filePath(QStringLiteral("Save 12.ess"));
    QString question;
    bool shownAgain = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        // Set up before the name is entered, because the question comes as a result of it.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            if (answer == QMessageBox::No) {
                // After No a file dialog comes up anew, and this cancels it. It is set up here,
                // when the first dialog has done its part, since an earlier callback could be
                // given that first dialog. With Yes there is no second dialog, and a callback left
                // waiting would fail cleanup().
                whenModal<QFileDialog>([&](QFileDialog *again) {
                    shownAgain = true;
                    again->reject();
                });
            }
            // Clicked last, as the click closes the box and lets the next dialog appear.
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        typeAndEnter(fileDialog, FDir.filePath(QStringLiteral("Save 12")));
    });

    const bool replaced = answer == QMessageBox::Yes;
    // With No the answer alone does not end the call; it returns false because the second dialog
    // is cancelled.
    QCOMPARE(dialog->Execute(), replaced);
    QVERIFY2(question.contains(QStringLiteral("Save 12.ess")), qPrintable(question));
    QCOMPARE(shownAgain, !replaced);
    if (replaced)
        QCOMPARE(dialog->FileName(), QDir::toNativeSeparators(existing));
}

void TestFileDialogs::saveRefusesWhatCannotBeWritten_data()
{
    QTest::addColumn<QString>("protectedPath");
    QTest::addColumn<QString>("typed");
    // For the folder row this is the folder's name, since the new file does not exist and the
    // folder is what stands in the way.
    QTest::addColumn<QString>("mentioned");

    // Read-only means no write bit for the owner: root may write anything, so the tests, which
    // run as root, could not tell otherwise.
    QTest::newRow("read-only file") << "locked.ess"
                                    << "locked.ess"
                                    << "locked.ess";
    QTest::newRow("write-protected folder") << "shut"
                                            << "shut/new.ess"
                                            << "shut";
}

void TestFileDialogs::saveRefusesWhatCannotBeWritten()
{
    QFETCH(QString, protectedPath);
    QFETCH(QString, typed);
    QFETCH(QString, mentioned);
    // The ending of the path tells the two rows apart: a name in .ess is a file, anything else a
    // folder.
    if (!protectedPath.endsWith(QStringLiteral(".ess")))
        SKIP_UNLESS_POSIX("a folder's write bit; Windows keeps who may write in its ACL");

    const QString path = FDir.filePath(protectedPath);
    // What is to be protected must exist first, because a missing file cannot have its permissions
    // changed.
    if (protectedPath.endsWith(QStringLiteral(".ess")))
        touch(path);
    else
        QVERIFY(QDir(FDir.path()).mkdir(protectedPath));
    // Leaves out the write bit and nothing else that matters: the owner can still read a file and
    // enter a folder, so a refusal can be put down to writing.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, readable));

    auto dialog = dialogOf(Kind::Save);
    SeenBox warning;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        answerBox(warning);
        typeAndEnter(fileDialog, FDir.filePath(typed));
        stayedOpen = fileDialog->isVisible();
        fileDialog->reject();
    });
    // The result is kept for later, so the write bit is given back before a failing check can end
    // the test. A folder left protected could get in the way of later use of FDir.
    const bool chosen = dialog->Execute();
    QFile::setPermissions(path, readable | QFileDevice::WriteOwner);

    QVERIFY(!chosen);
    QVERIFY(warning.seen);
    QVERIFY2(warning.text.contains(mentioned), qPrintable(warning.text));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    // As with a missing folder, the user must be able to choose another place without starting
    // over.
    QVERIFY(stayedOpen);
}

void TestFileDialogs::refusesANameThatIsNotKeptExactly_data()
{
    QTest::addColumn<Kind>("kind");
    // With a twin, a test for whether the file exists would succeed, but for a different file from
    // the one meant. Such a name must be refused all the same.
    QTest::addColumn<bool>("twin"); // whether a file of the name as shown exists too

    QTest::newRow("open, a name that is not UTF-8") << Kind::Open << false;
    QTest::newRow("open, beside a file of the name as shown") << Kind::Open << true;
    QTest::newRow("save, a name that is not UTF-8") << Kind::Save << false;
    QTest::newRow("save, beside a file of the name as shown") << Kind::Save << true;
}

// A name of bytes that are not UTF-8 reaches the dialog with U+FFFD for the bad byte; that text
// names another file, or none.
void TestFileDialogs::refusesANameThatIsNotKeptExactly()
{
    SKIP_UNLESS_POSIX(
        "names are bytes only on POSIX; Windows names are UTF-16, which every name keeps exactly");
    QFETCH(Kind, kind);
    QFETCH(bool, twin);

    // A folder of its own keeps the odd names out of FDir, whose contents other tests rely on.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The byte 0xff does not occur in valid UTF-8. The path is put together as bytes, because a
    // QString could not hold such a name unchanged.
    const TFileAtBytes notUtf8(QFile::encodeName(folder.path()) + "/\xff.ess", "TES4SAVEGAME");
    QVERIFY(notUtf8.isWritten());
    // What the user sees in the dialog for that file: U+FFFD in place of the byte, followed by the
    // extension.
    const QString shown = folder.filePath(QStringLiteral("\uFFFD.ess"));
    if (twin)
        touch(shown);

    auto dialog = dialogOf(kind);
    SeenBox warning;
    bool stayedOpen = false;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        answerBox(warning, QMessageBox::Ok, QStringLiteral("the warning about the name"));
        // QTest types only Latin-1 keys.
        auto *edit = fileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Puts the text in directly instead of going through typeAndEnter, then presses Return as
        // a user would.
        edit->setText(shown);
        QTest::keyClick(edit, Qt::Key_Return);
        stayedOpen = fileDialog->isVisible();
        fileDialog->reject();
    });

    QVERIFY(!dialog->Execute());
    QVERIFY(warning.seen);
    // Checks the reason too. For a save beside the twin, a question about replacing would be the
    // wrong box, and for an open without it so would a warning about a missing file.
    QVERIFY2(warning.text.contains(QStringLiteral("not valid UTF-8")), qPrintable(warning.text));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY(stayedOpen);
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"

// Run under a German locale by the test entry tst_filedialogs_de.
void TestFileDialogs::detailColumnsShowTheirTextsWholeInGerman()
{
    // The column widths matter for the longer German texts, so under another language the test is
    // skipped and does not count as passed.
    if (QLocale::system().language() != QLocale::German)
        QSKIP("needs a German locale: the test entry tst_filedialogs_de runs it under de_DE");
    QTranslator translator;
    if (!translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n).");
    // Has to come before the dialog is made, so that its texts are German from the start.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // A separate folder with one file and one subfolder, so that the view has exactly two rows to
    // wait for and measure.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(wellFormedSavegame().writeTo(folder.filePath(QStringLiteral("Spielstand.ess"))));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Ordner")));
    // Qt's dialog restores the column widths it was last closed with: start from its own.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .remove(QStringLiteral("FileDialog"));

    auto dialog = dialogOf(Kind::Save);
    dialog->setFileName(folder.path() + u'/');
    // Collects the texts that do not fit, while the other list holds every text looked at. An
    // empty list of cut texts proves something only if the other one has the expected contents.
    QStringList cut;
    QStringList shown;
    whenModal<QFileDialog>([&](QFileDialog *fileDialog) {
        QCOMPARE(fileDialog->viewMode(), QFileDialog::Detail);
        auto *view = fileDialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The rows are filled in after the dialog opens. The loop further down reads rows 0 and 1
        // and depends on both being there.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        // As the item delegate and the header lay a text out: inside a margin on either side.
        const int cellMargin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int headerMargin =
            view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->header());
        // Each text of the size, type and date columns and its width against the column's.
        const auto measure = [&] {
            // The measuring is repeated until it succeeds, so each round starts afresh and the
            // last one counts.
            cut.clear();
            shown.clear();
            // Notes the text and compares the width it needs, margins included, with its column. A
            // text that is cut is reported with both numbers, as in "Typ (40 of 52 pixels)".
            const auto check = [&](const QString &text, int needed, int column) {
                shown << text;
                if (needed > view->columnWidth(column))
                    cut << QStringLiteral("%1 (%2 of %3 pixels)")
                               .arg(text)
                               .arg(view->columnWidth(column))
                               .arg(needed);
            };
            // Starts at 1 because column 0 holds the names, which may be of any length.
            for (int column = 1; column < view->header()->count(); ++column) {
                const QString label = view->model()->headerData(column, Qt::Horizontal).toString();
                check(label,
                      view->header()->fontMetrics().horizontalAdvance(label) + 2 * headerMargin,
                      column);
                // The header's label and the two cells below it are measured with their own fonts
                // and margins, as they can differ.
                for (int row = 0; row < 2; ++row) {
                    const QString text =
                        view->model()->index(row, column, view->rootIndex()).data().toString();
                    check(text, view->fontMetrics().horizontalAdvance(text) + 2 * cellMargin,
                          column);
                }
            }
            // Waits for the folder's type as well. Without that the first round could end the wait
            // while the cells are still empty, and empty texts fit any column.
            return cut.isEmpty() && shown.contains(QStringLiteral("Verzeichnis"));
        };
        // The sizes and types come in after the names.
        static_cast<void>(QTest::qWaitFor(measure, 2000)); // what is cut is checked below
        fileDialog->reject();
    });
    QVERIFY(!dialog->Execute());
    QCoreApplication::removeTranslator(&translator);

    // Tells a missing translation or a type that did not arrive apart from a column that is too
    // narrow, and lists the texts seen to help find out which.
    QVERIFY2(shown.contains(QStringLiteral("Verzeichnis")), qPrintable(shown.join(u'|')));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
}
