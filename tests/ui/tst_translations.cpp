// SPDX-License-Identifier: MIT
#include "tests/fixtures/modalwatch.h"
#include "tests/fixtures/savegamefiles.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/bitbtn.h"
#include "ui/qttranslations.h"
#include "ui/quelsa.h"

// Qt
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
// C++
#include <memory>

// The window under a German locale (LC_ALL=de_DE.UTF-8 in the test's environment) with Qt's own
// translations loaded as the start-up loads them.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxButtonsSpeakTheLocalesLanguage();
    void saveDialogSpeaksTheLocalesLanguage();
    void windowKeepsItsOwnTexts();
};

void TestTranslations::initTestCase()
{
    // Makes file dialogs Qt's own widgets, whose texts come from Qt's translations and whose child
    // widgets the save dialog test can find. A native dialog would offer neither.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // A wrong locale is a fault of the test's environment and fails, while missing translation
    // files only skip. Either way, none of the tests below runs.
    QCOMPARE(QLocale::system().language(), QLocale::German);
    if (!installQtTranslations())
        QSKIP("Qt's translations are not installed (Debian: qt6-translations-l10n).");
}

void TestTranslations::boxButtonsSpeakTheLocalesLanguage()
{
    // The box is never shown, as the standard buttons have their texts once they are created. The
    // ampersand in the expected texts marks the shortcut letter.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tandrel"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

void TestTranslations::saveDialogSpeaksTheLocalesLanguage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("game.ess"));
    QVERIFY(wellFormedSavegame().writeTo(path));
    // The savegame is passed as on the command line, because without one the Save button is
    // disabled and click() on a disabled button does nothing.
    TMain window({QStringLiteral("TNR"), path});
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QString title;
    QString lookIn;
    QStringList buttons;
    // Set up before the click, since a modal dialog can keep click() from returning until it is
    // closed. The callback copies the texts out while the dialog exists, then rejects it so that
    // nothing is saved.
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            buttons << button->text();
        dialog->reject();
    });
    window.findChild<TBitBtn *>(QStringLiteral("SaveButton"))->click();
    // The title doubles as the sign that the callback has run, so the comparisons below wait for
    // it.
    QTRY_VERIFY(!title.isEmpty());
    QCOMPARE(title, QStringLiteral("Speichern unter"));
    QCOMPARE(lookIn, QStringLiteral("Suchen in:"));
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(u'|')));
}

void TestTranslations::windowKeepsItsOwnTexts()
{
    TMain window({QStringLiteral("TNR")});
    // The translations from initTestCase are installed for the whole application, so these English
    // texts show that the window's own captions are left untouched by them.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label3"))->text(),
             QStringLiteral("Filename:"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
             QStringLiteral("First byte 49 and higher = stuck animation"));
    QCOMPARE(window.findChild<TBitBtn *>(QStringLiteral("OpenButton"))->text(),
             QStringLiteral("&Open"));
    QCOMPARE(window.findChild<TBitBtn *>(QStringLiteral("CloseButton"))->text(),
             QStringLiteral("&Close"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
