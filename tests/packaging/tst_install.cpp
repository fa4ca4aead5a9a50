#include "tandrel/version.h"

// Qt
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
// C++
#include <memory>

namespace {

struct TRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end; a run that does not end normally gives exit code -1.
TRun run(const QString &program, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TRun finished;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        finished.err = process.errorString();
        return finished;
    }
    finished.exitCode = process.exitCode();
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

// The keys of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

const QString appId = QStringLiteral(TANDREL_APP_ID);
const QString mimeType = QStringLiteral(TANDREL_MIME_TYPE);

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void programsRunFromThePrefix_data();
    void programsRunFromThePrefix();
    void desktopEntryValidatesAndNamesWhatIsInstalled();
    void savegamesGetTheType_data();
    void savegamesGetTheType();
    void typeOpensWithTheEntry();
    void iconsAtEverySize_data();
    void iconsAtEverySize();
    void iconIsTheWindowsDrawing();
    void metainfoValidatesInTheTree();
    void manPagesRender_data();
    void manPagesRender();
    void completionLoadsFromItsFolder();

private:
    QString installed(const QString &path) const { return FPrefix.filePath(path); }
    // The environment of a desktop that knows only the installed tree.
    QProcessEnvironment desktopEnvironment() const;

    QTemporaryDir FPrefix;
    QTemporaryDir FHome;
};

void TestInstall::initTestCase()
{
    QVERIFY(FPrefix.isValid());
    QVERIFY(FHome.isValid());
    const TRun install = run(QStringLiteral(TANDREL_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(TANDREL_BUILD_DIR),
                              QStringLiteral("--prefix"), FPrefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

    // What the Debian package's triggers do after an install.
    const TRun mime = run(QStringLiteral("update-mime-database"), {installed("share/mime")});
    QVERIFY2(mime.exitCode == 0, qPrintable(mime.err));
    const TRun desktop =
        run(QStringLiteral("update-desktop-database"), {installed("share/applications")});
    QVERIFY2(desktop.exitCode == 0, qPrintable(desktop.err));

    // This program's MIME database reads only the installed tree besides Qt's own types.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(installed("share")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.filePath("data")));
}

QProcessEnvironment TestInstall::desktopEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), installed("share"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FHome.filePath("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome.filePath("config"));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), FHome.filePath("config"));
    return environment;
}

void TestInstall::programsRunFromThePrefix_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("the window") << "TNR";
    QTest::newRow("the command line") << "tandrel";
}

void TestInstall::programsRunFromThePrefix()
{
    QFETCH(QString, program);

    const TRun version =
        run(installed(QStringLiteral("bin/") + program), {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, program + QStringLiteral(" " TANDREL_VERSION "\n"));
}

void TestInstall::desktopEntryValidatesAndNamesWhatIsInstalled()
{
    const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    const TRun validation = run(QStringLiteral("desktop-file-validate"), {path});
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.out + validation.err));
    QCOMPARE(validation.out + validation.err, QString());

    const QHash<QString, QString> entry = desktopEntry(path);
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Tandrel"));
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("TNR %f"));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/TNR"))).isExecutable());
    QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png")
                                        .arg(entry.value(QStringLiteral("Icon"))))));
    QVERIFY(entry.value(QStringLiteral("Categories")).split(u';').contains(u"Utility"));
    QCOMPARE(entry.value(QStringLiteral("MimeType")), mimeType + u';');
}

void TestInstall::savegamesGetTheType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ours");

    const QByteArray savegame("TES4SAVEGAME\x01\x02\x03\x04", 16);
    QTest::newRow("a savegame") << "Save 3.ess" << savegame << true;
    QTest::newRow("the extension in capitals") << "SAVE3.ESS" << savegame << true;
    QTest::newRow("the signature under another name") << "save3.bak" << savegame << true;
    QTest::newRow("the name alone") << "other.ess" << QByteArray("something else") << true;
    QTest::newRow("neither") << "notes.txt" << QByteArray("TES4 notes") << false;
}

void TestInstall::savegamesGetTheType()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, ours);

    const QString path = FHome.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QCOMPARE(type.name() == mimeType, ours);
    if (ours)
        QCOMPARE(type.comment(), QStringLiteral("Savegame"));
}

void TestInstall::typeOpensWithTheEntry()
{
    const TRun query =
        run(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), mimeType}, desktopEnvironment());
    QVERIFY2(query.exitCode == 0, qPrintable(query.err));
    QCOMPARE(query.out.trimmed(), appId + QStringLiteral(".desktop"));
}

void TestInstall::iconsAtEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestInstall::iconsAtEverySize()
{
    QFETCH(int, size);

    const QImage icon(
        installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The letters step from the top left to the bottom right on a transparent ground.
    QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 127);
}

void TestInstall::iconIsTheWindowsDrawing()
{
    const QImage window =
        QImage(QStringLiteral(TANDREL_WINDOW_ICON), "ico").convertToFormat(QImage::Format_ARGB32);
    const QImage desktop =
        QImage(installed(QStringLiteral("share/icons/hicolor/32x32/apps/%1.png").arg(appId)))
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(desktop.size(), window.size());
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QRgb expected = qAlpha(window.pixel(x, y)) == 0 ? 0 : window.pixel(x, y);
            const QRgb shown = qAlpha(desktop.pixel(x, y)) == 0 ? 0 : desktop.pixel(x, y);
            QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId)));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&svg);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QStringLiteral("svg"));
    QCOMPARE(reader.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 32 32"));
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestInstall::metainfoValidatesInTheTree()
{
    // Validates the metainfo and checks the desktop entry it launches beside it.
    const TRun validation = run(QStringLiteral("appstreamcli"),
                                {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                 QStringLiteral("--no-color"), FPrefix.path()});
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.out + validation.err));

    QFile file(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList releases;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("release"))
            releases << reader.attributes().value(QStringLiteral("version")).toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(releases, QStringList{QStringLiteral(TANDREL_VERSION)});
}

void TestInstall::manPagesRender_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("tandrel(1)") << "tandrel";
    QTest::newRow("TNR(1)") << "TNR";
}

void TestInstall::manPagesRender()
{
    QFETCH(QString, page);

    const QString path = installed(QStringLiteral("share/man/man1/%1.1.gz").arg(page));
    QVERIFY(QFile::exists(path));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const TRun man = run(QStringLiteral("man"),
                         {QStringLiteral("--warnings"), QStringLiteral("-l"), path}, environment);
    QCOMPARE(man.err, QString());
    QCOMPARE(man.exitCode, 0);
    QVERIFY2(man.out.startsWith(page.toUpper() + QStringLiteral("(1)")), qPrintable(man.out));
    QVERIFY(man.out.contains(QStringLiteral("Tandrel " TANDREL_VERSION)));
}

void TestInstall::completionLoadsFromItsFolder()
{
    // bash-completion finds a command's completion by the command's name in this folder.
    const QString path = installed(QStringLiteral("share/bash-completion/completions/tandrel"));
    QVERIFY(QFile::exists(path));
    const TRun bash = run(QStringLiteral("bash"),
                          {QStringLiteral("--norc"), QStringLiteral("-c"),
                           QStringLiteral("source \"$0\" && complete -p tandrel"), path});
    QCOMPARE(bash.err, QString());
    QCOMPARE(bash.exitCode, 0);
    QVERIFY2(bash.out.contains(QStringLiteral(" tandrel")), qPrintable(bash.out));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
