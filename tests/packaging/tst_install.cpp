// SPDX-License-Identifier: MIT
#include "tandrel/version.h"

// Qt
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
// C++
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Installs the build tree once into a temporary prefix and checks the result as a desktop, a shell
// or a packaging tool would meet it. Qt Test calls initTestCase first; it fills the prefix, builds
// the MIME and desktop indexes and points this process at the installed share folder, and the
// other tests depend on that. External programs go through run(), whose TRun carries exit code and
// output back to the checks. Files that need no tool are read directly, with small helpers for
// desktop entries and changelog text. Expected values come partly from build macros and partly
// from literals.
struct TRun
{
    // Stays -1 when the program could not start, ran out of time or crashed, so a check for 0
    // fails without a separate flag.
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
    // The wait gives up after 120000 ms, and it also returns false when the program could not be
    // started. In these cases err holds QProcess's own description instead of the program's error
    // stream, and out stays empty.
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
    // An unreadable entry gives an empty hash. Looking up a key then yields an empty string, which
    // fails against the non-empty texts the caller expects.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    // Keys count only between the "[Desktop Entry]" header and the next header, so a key of the
    // same name in a later group cannot replace the main one. The line is cut at its first equals
    // sign alone: "Key=a=b" gives the key "Key" and the value "a=b". Nothing is trimmed.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

// The words of a text, without the marks that the Debian changelog puts before its lines.
QStringList changelogWords(const QString &text)
{
    // Splitting at runs of whitespace, line breaks included, makes two texts equal when they
    // differ only in wrapping or indentation. Only a word that is exactly "*" is dropped; an
    // asterisk inside a word stays and is compared.
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("*"));
    return words;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that needs
// the difference must check for content it expects.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString appId = QStringLiteral(TANDREL_APP_ID);
const QString mimeType = QStringLiteral(TANDREL_MIME_TYPE);
// May be empty, in which case the changelog tests do not apply. Otherwise it is taken to be a name
// followed by an address in angle brackets, the address being the last thing before the closing
// bracket.
const QString packager = QStringLiteral(TANDREL_PACKAGER);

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
    void metainfoNamesOnlyTheGivenAddresses();
    void compressedFilesCarryNoNameOrTime_data();
    void compressedFilesCarryNoNameOrTime();
    void copyrightIsTheLicenceInDebiansFormat();
    void changelogHasTheMetainfosReleaseNotes();
    void manPagesRender_data();
    void manPagesRender();
    void completionLoadsFromItsFolder_data();
    void completionLoadsFromItsFolder();

private:
    QString installed(const QString &path) const { return FPrefix.filePath(path); }
    // The environment of a desktop that knows only the installed tree.
    QProcessEnvironment desktopEnvironment() const;

    QTemporaryDir FPrefix;
    // Stands in for the user's data and configuration folders and takes the sample savegames,
    // which keeps them out of the prefix that appstreamcli later validates as a tree. Both folders
    // are removed with the test object.
    QTemporaryDir FHome;
};

void TestInstall::initTestCase()
{
    QVERIFY(FPrefix.isValid());
    QVERIFY(FHome.isValid());
    // The prefix given here overrides the one the build was configured with. cmake --install
    // copies what is already built and does not build, so the build tree must be complete before
    // this test runs.
    const TRun install = run(QStringLiteral(TANDREL_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(TANDREL_BUILD_DIR),
                              QStringLiteral("--prefix"), FPrefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));

    // What the Debian package's triggers do after an install.
    const TRun mime = run(QStringLiteral("update-mime-database"), {installed("share/mime")});
    QVERIFY2(mime.exitCode == 0, qPrintable(mime.err));
    // Writes the index from MIME types to desktop entries that typeOpensWithTheEntry needs:
    // without it the query would find no entry for the type.
    const TRun desktop =
        run(QStringLiteral("update-desktop-database"), {installed("share/applications")});
    QVERIFY2(desktop.exitCode == 0, qPrintable(desktop.err));

    // This program's MIME database reads only the installed tree besides Qt's own types.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(installed("share")));
    // Set in this process and not only in a child's environment, because savegamesGetTheType asks
    // QMimeDatabase here. Programs that run() starts later with the default environment inherit
    // both variables too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.filePath("data")));
}

QProcessEnvironment TestInstall::desktopEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xdg-mime chooses how to look up a default by the desktop it detects from session variables
    // such as these. With them gone the answer does not depend on the desktop the test happens to
    // run under.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), installed("share"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FHome.filePath("data"));
    // Both configuration variables lead to a folder in which the tests put nothing, so a default
    // application chosen by the user or the system cannot override the installed entry.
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
    QCOMPARE(version.out,
             program + QStringLiteral(" " TANDREL_VERSION "\n" TANDREL_VERSION_NOTICE));
    QVERIFY(version.out.contains(QLatin1String("Copyright (c) 2026 The Tandrel developers\n")));
}

void TestInstall::desktopEntryValidatesAndNamesWhatIsInstalled()
{
    const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(appId));
    const TRun validation = run(QStringLiteral("desktop-file-validate"), {path});
    QVERIFY2(validation.exitCode == 0, qPrintable(validation.out + validation.err));
    // The validator can print warnings and hints and still exit with 0, so its output has to be
    // empty as well.
    QCOMPARE(validation.out + validation.err, QString());

    const QHash<QString, QString> entry = desktopEntry(path);
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Tandrel"));
    // What a desktop in German shows and finds it by.
    const QList<std::pair<const char *, QString>> german{
        {"Name[de]", QStringLiteral("Tandrel")},
        {"GenericName[de]", QStringLiteral("Spielstand-Reparatur")},
        {"Comment[de]", QStringLiteral("Das hängende Animationsbyte eines Spielstands reparieren")},
        {"Keywords[de]", QStringLiteral("Spielstand;Savegame;Animation;reparieren;")}};
    for (const auto &[key, text] : german)
        QCOMPARE(entry.value(QLatin1String(key)), text);
    // The %f code passes a single file, so a desktop starts the program once for each savegame
    // selected. The next check makes sure that the program named here is installed and executable.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("TNR %f"));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/TNR"))).isExecutable());
    QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png")
                                        .arg(entry.value(QStringLiteral("Icon"))))));
    // The value is a list with semicolons between its items. Splitting it first means the whole
    // item must be "Utility", not just a part of a longer category name.
    QVERIFY(entry.value(QStringLiteral("Categories")).split(u';').contains(u"Utility"));
    QCOMPARE(entry.value(QStringLiteral("MimeType")), mimeType + u';');
    QCOMPARE(entry.value(QStringLiteral("StartupNotify")), QStringLiteral("true"));
}

void TestInstall::savegamesGetTheType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ours");

    // The length is 12 bytes of signature and 4 bytes after it, 16 in all.
    const QByteArray savegame("TES4SAVEGAME\x01\x02\x03\x04", 16);
    QTest::newRow("a savegame") << "Save 3.ess" << savegame << true;
    QTest::newRow("the extension in capitals") << "SAVE3.ESS" << savegame << true;
    QTest::newRow("the signature under another name") << "save3.bak" << savegame << true;
    QTest::newRow("the name alone") << "other.ess" << QByteArray("something else") << true;
    // The content shares only the first four letters of the signature and the name has another
    // extension, so neither the name nor the content may give it the type.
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
    // Closing writes out the buffered bytes. The lookup below opens the path by itself and would
    // otherwise find a file that may still be empty.
    file.close();

    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Comparing two truth values checks both directions: the first four rows must get the type and
    // the last must not.
    QCOMPARE(type.name() == mimeType, ours);
    if (ours) {
        QCOMPARE(type.comment(), QStringLiteral("Savegame"));
        // The comment follows the user's language.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString german = type.comment();
        // The default locale is restored before the comparison, because a failing QCOMPARE returns
        // from the function at once and would leave German set for the tests that follow.
        QLocale::setDefault(previous);
        QCOMPARE(german, QStringLiteral("Spielstand"));
    }
}

void TestInstall::typeOpensWithTheEntry()
{
    const TRun query =
        run(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), mimeType}, desktopEnvironment());
    QVERIFY2(query.exitCode == 0, qPrintable(query.err));
    // Nothing sets a default application, so the answer comes from the index that initTestCase
    // built. Trimming removes the line break after the name.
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
    // An icon that is missing or unreadable loads as a null image of size 0x0 and fails here,
    // before any pixel is asked for.
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The letters step from the top left to the bottom right on a transparent ground.
    QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    // For 48x48 this is the pixel at 24,24. Anything more than half opaque passes, which leaves
    // room for the soft edges of a scaled drawing.
    QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 127);
}

void TestInstall::iconIsTheWindowsDrawing()
{
    const QImage window =
        QImage(QStringLiteral(TANDREL_WINDOW_ICON), "ico").convertToFormat(QImage::Format_ARGB32);
    const QImage desktop =
        QImage(installed(QStringLiteral("share/icons/hicolor/32x32/apps/%1.png").arg(appId)))
            .convertToFormat(QImage::Format_ARGB32);
    // Equal sizes are required first because the loops run over the window icon's pixels and read
    // the same positions in the other image.
    QCOMPARE(desktop.size(), window.size());
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            // The colour stored under a fully transparent pixel is invisible and may differ
            // between the two files, so such pixels all count as 0: 0x00ffffff and 0x00000000
            // compare as equal. Other pixels must agree in colour and alpha.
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
    // The reader reports a fault only when it gets there, so the whole drawing is read before
    // asking for errors. The loop also ends at an error, since atEnd() is then true.
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestInstall::metainfoValidatesInTheTree()
{
    const TRun version = run(QStringLiteral("appstreamcli"), {QStringLiteral("--version")});
    const QRegularExpressionMatch number =
        QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)")).match(version.out);
    QVERIFY2(version.exitCode == 0 && number.hasMatch(), qPrintable(version.out + version.err));
    // The first pair of numbers in the output decides: "0.16.1" gives 0 and is before 1, "1.0.2"
    // gives 1 and is not. The accepted findings below depend on it.
    const bool before1 = number.captured(1).toInt() < 1;

    // What each validator may report, and why it is left: anything else fails the test.
    struct TAccepted
    {
        QString finding; // the tag, and what it names where it names something
        QString reason;
    };
    // An entry permits a finding but does not demand it: a validator that stays silent about one
    // of these still passes. The finding must equal the report's text exactly, including what
    // follows the tag.
    QList<TAccepted> accepted{
        {QStringLiteral("cid-contains-uppercase-letter " TANDREL_APP_ID),
         QStringLiteral("the id keeps the capital of its desktop entry, window and icon names "
                        "(org.gnome.Nautilus does too)")}};
    if (before1)
        accepted.append({QStringLiteral("unknown-tag developer"),
                         QStringLiteral("the developer element that AppStream 1.0 asks for in "
                                        "place of developer_name is newer than this validator")});
    else if (QStringLiteral(TANDREL_HOMEPAGE_URL).isEmpty())
        accepted.append({QStringLiteral("url-homepage-missing"),
                         QStringLiteral("no homepage was configured (the build says so), and "
                                        "none is made up")});

    // The tree (the metainfo with the desktop entry it launches beside it), then the file
    // alone with every hint.
    const QString path = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId));
    // --no-net keeps the result independent of a connection, and --no-color keeps escape sequences
    // out of the lines that the pattern below has to match.
    const QList<QStringList> validations{
        {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
         FPrefix.path()},
        {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
         QStringLiteral("--no-color"), path}};
    for (const QStringList &arguments : validations) {
        const TRun validation = run(QStringLiteral("appstreamcli"), arguments);
        const QString report = validation.out + validation.err;
        bool failsOnlyOnAccepted = false;
        // A finding is a severity letter, a place without spaces and then the text. "I: some.id:3
        // url-homepage-missing" gives "I" and "url-homepage-missing". The multiline option lets
        // the pattern match at each line of the report.
        QRegularExpressionMatchIterator findings =
            QRegularExpression(QStringLiteral("^\\s*([EWIP]): \\S+ (.*)$"),
                               QRegularExpression::MultilineOption)
                .globalMatch(validation.out);
        while (findings.hasNext()) {
            const QRegularExpressionMatch finding = findings.next();
            const auto known = std::find_if(accepted.cbegin(), accepted.cend(), [&](auto &a) {
                return finding.captured(2).trimmed() == a.finding;
            });
            QVERIFY2(known != accepted.cend(), qPrintable(arguments.first() + u'\n' + report));
            // Reached only for accepted findings. Errors and warnings can account for a failing
            // exit code; information and pedantic hints cannot, so they leave the flag alone.
            failsOnlyOnAccepted |= finding.captured(1) == u"E" || finding.captured(1) == u"W";
        }
        // Exit code 0 passes. A positive one passes only when an accepted error or warning
        // explains it, and the -1 that run() gives for a program that did not end normally fails
        // in either case.
        QVERIFY2(validation.exitCode == 0 || (validation.exitCode > 0 && failsOnlyOnAccepted),
                 qPrintable(arguments.first() + u'\n' + report));
    }

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList releases;
    QHash<QString, QString> texts;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("release"))
            releases << reader.attributes().value(QStringLiteral("version")).toString();
        else if (reader.name() == QLatin1String("project_license") ||
                 reader.name() == QLatin1String("update_contact"))
            texts.insert(reader.name().toString(), reader.readElementText());
        else if (reader.name() == QLatin1String("developer")) {
            // The id has to be taken before readNextStartElement moves on, since attributes()
            // belongs to the element the reader is at. The name is then expected as the first
            // child element.
            texts.insert(QStringLiteral("developer id"),
                         reader.attributes().value(QStringLiteral("id")).toString());
            if (reader.readNextStartElement() && reader.name() == QLatin1String("name"))
                texts.insert(QStringLiteral("developer"), reader.readElementText());
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(releases, QStringList{QStringLiteral(TANDREL_VERSION)});
    QCOMPARE(texts.value(QStringLiteral("project_license")), QStringLiteral("MIT"));
    QCOMPARE(texts.value(QStringLiteral("developer")), QStringLiteral("The Tandrel developers"));
    QCOMPARE(texts.value(QStringLiteral("developer id")), QStringLiteral("org.tandrel"));
    // The packager's address, or none at all.
    const QString address = packager.section(u'<', 1).chopped(packager.isEmpty() ? 0 : 1);
    // From "Name <address>" the cut at the bracket leaves "address>", and chopping one character
    // leaves "address". Without a packager both sides are empty, because value() gives an empty
    // string for an element that was not found.
    QCOMPARE(texts.value(QStringLiteral("update_contact")), address);
}

void TestInstall::metainfoNamesOnlyTheGivenAddresses()
{
    // Each address appears when the packager gave it, and no other web address at all.
    QFile file(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList addresses;
    QStringList captions;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("url")) {
            // Read before readElementText, which moves the reader to the end tag, where the
            // attributes are gone.
            const QString type = reader.attributes().value(QStringLiteral("type")).toString();
            addresses << type + u' ' + reader.readElementText();
        } else if (reader.name() == QLatin1String("image"))
            addresses << QStringLiteral("screenshot ") + reader.readElementText();
        else if (reader.name() == QLatin1String("caption"))
            captions << reader.readElementText();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    // Built in the order homepage, bugtracker, screenshot. The lists are compared item by item, so
    // the metainfo must keep this order, and an additional, missing or changed address fails.
    QStringList given;
    if (!QStringLiteral(TANDREL_HOMEPAGE_URL).isEmpty())
        given << QStringLiteral("homepage " TANDREL_HOMEPAGE_URL);
    if (!QStringLiteral(TANDREL_BUGTRACKER_URL).isEmpty())
        given << QStringLiteral("bugtracker " TANDREL_BUGTRACKER_URL);
    if (!QStringLiteral(TANDREL_SCREENSHOT_URL).isEmpty())
        given << QStringLiteral("screenshot " TANDREL_SCREENSHOT_URL);
    QCOMPARE(addresses, given);
    QCOMPARE(captions.size(), QStringLiteral(TANDREL_SCREENSHOT_URL).isEmpty() ? 0 : 1);

    // A placeholder domain stands nowhere in what a desktop reads.
    for (const QString &path : {QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId),
                                QStringLiteral("share/applications/%1.desktop").arg(appId)})
        QVERIFY2(!readAll(installed(path)).contains("tandrel.example"), qPrintable(path));
}

void TestInstall::compressedFilesCarryNoNameOrTime_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("tandrel(1)") << "share/man/man1/tandrel.1.gz";
    QTest::newRow("TNR(1)") << "share/man/man1/TNR.1.gz";
    // Without a packager the build has no changelog, so there is no file for this row to look at.
    if (!packager.isEmpty())
        QTest::newRow("the changelog") << "share/doc/tandrel/changelog.gz";
}

void TestInstall::compressedFilesCarryNoNameOrTime()
{
    QFETCH(QString, path);

    // The gzip header: magic, method, flags, then the time as four bytes.
    const QByteArray bytes = readAll(installed(path));
    // The fixed gzip header takes ten bytes, so this also makes sure that the positions read below
    // exist.
    QVERIFY(bytes.size() > 10);
    QCOMPARE(bytes.left(3), QByteArray("\x1f\x8b\x08"));
    const char nameFlag = 0x08;
    QCOMPARE(bytes.at(3) & nameFlag, 0);
    // Bytes 4 to 7 hold the time, and four zeros mean that none is recorded. A stored time or name
    // would make the compressed file differ between builds of the same source.
    QCOMPARE(bytes.mid(4, 4), QByteArray(4, '\0'));
    const TRun test = run(QStringLiteral("gzip"), {QStringLiteral("--test"), installed(path)});
    QVERIFY2(test.exitCode == 0, qPrintable(test.err));
}

void TestInstall::copyrightIsTheLicenceInDebiansFormat()
{
    const QString copyright =
        QString::fromUtf8(readAll(installed(QStringLiteral("share/doc/tandrel/copyright"))));
    QVERIFY2(copyright.startsWith(QLatin1String(
                 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
             qPrintable(copyright));
    // The blank lines inside the licence are written as " .", so an empty line occurs only between
    // the header and the Files paragraph, and the split gives exactly two parts.
    const QStringList paragraphs = copyright.split(QStringLiteral("\n\n"));
    QCOMPARE(paragraphs.size(), 2);
    QVERIFY(paragraphs[0].contains(QLatin1String("\nUpstream-Name: Tandrel")));
    QVERIFY(paragraphs[1].startsWith(QLatin1String("Files: *\n"
                                                   "Copyright: 2026 The Tandrel developers\n"
                                                   "License: Expat\n")));

    // The licence's text is LICENSE's, one space in, an empty line written as " .".
    const QString licence = QString::fromUtf8(readAll(QStringLiteral(TANDREL_LICENSE_FILE)));
    QVERIFY(licence.startsWith(
        QLatin1String("MIT License\n\nCopyright (c) 2026 The Tandrel developers\n")));
    QString expected = licence.section(QStringLiteral("developers\n\n"), 1).trimmed();
    // This must come before the indenting. "A\n\nB" becomes "A\n.\nB" and then "A\n .\n B";
    // indenting first would leave no double line break to find, and the empty line would lack its
    // full stop.
    expected.replace(QStringLiteral("\n\n"), QStringLiteral("\n.\n"));
    expected.replace(u'\n', QStringLiteral("\n "));
    // The replacements put a space only after line breaks, so the first line gets its space here.
    QCOMPARE(paragraphs[1].section(QStringLiteral("License: Expat\n"), 1), u' ' + expected + u'\n');

    // The source package's copyright file says the same of the upstream files and debian/.
    const QString debian = QString::fromUtf8(readAll(
        QFileInfo(QStringLiteral(TANDREL_LICENSE_FILE)).dir().filePath("debian/copyright")));
    for (const QString &files : {QStringLiteral("*"), QStringLiteral("debian/*")})
        QVERIFY2(debian.contains(QStringLiteral("\n\nFiles: %1\nCopyright: %2\nLicense: Expat\n")
                                     .arg(files, QStringLiteral("2026 The Tandrel developers"))),
                 qPrintable(debian));
    // Here the licence text stands once, in a paragraph of its own at the end, and both Files
    // paragraphs refer to it by its short name.
    QVERIFY2(debian.endsWith(QStringLiteral("\n\nLicense: Expat\n ") + expected + u'\n'),
             qPrintable(debian));
}

void TestInstall::changelogHasTheMetainfosReleaseNotes()
{
    if (packager.isEmpty())
        QSKIP("No packager is known to this build, so it has no changelog to sign");
    const TRun unpacked =
        run(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), installed(QStringLiteral("share/doc/tandrel/changelog.gz"))});
    QCOMPARE(unpacked.exitCode, 0);
    const QStringList lines = unpacked.out.split(u'\n');
    QCOMPARE(lines.first(),
             QStringLiteral("tandrel (" TANDREL_VERSION ") unstable; urgency=medium"));
    // Debian's changelog lines, the signature's aside, fit 80 columns.
    QString body;
    QString signature;
    for (const QString &line : lines) {
        // Tested before the width, so the signature may exceed 80 columns. Its single leading
        // space also sets it apart from the notes, which begin with two.
        if (line.startsWith(QLatin1String(" -- "))) {
            signature = line;
            break;
        }
        QVERIFY2(line.size() <= 80, qPrintable(line));
        if (line.startsWith(QLatin1String("  ")))
            body += line + u'\n';
    }
    // The packager's text is escaped because it may hold characters with a meaning in a pattern,
    // such as full stops. If the loop found no signature line, the string is empty and fails here.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^ -- %1  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d "
                                          "[A-Z][a-z][a-z] \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$")
                               .arg(QRegularExpression::escape(packager)))
            .match(signature)
            .hasMatch(),
        qPrintable(signature));

    // The same notes as the metainfo's release, word for word: both are made from CHANGELOG.md.
    QFile file(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QString notes;
    // Paragraphs and list items before the release belong to the program's general description, so
    // they are passed over. Reading stops at the end of the first release.
    bool inRelease = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("release"))
            inRelease = true;
        else if (reader.isEndElement() && reader.name() == QLatin1String("release"))
            break;
        else if (inRelease && reader.isStartElement() &&
                 (reader.name() == QLatin1String("p") || reader.name() == QLatin1String("li")))
            notes += reader.readElementText() + u' ';
    }
    // Two empty lists would be equal, so the comparison below proves something only once there are
    // notes.
    QVERIFY(!changelogWords(notes).isEmpty());
    QCOMPARE(changelogWords(body), changelogWords(notes));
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
    // A fixed width and locale make the rendering independent of the terminal and the user's
    // settings.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const TRun man = run(QStringLiteral("man"),
                         {QStringLiteral("--warnings"), QStringLiteral("-l"), path}, environment);
    // Formatting warnings go to the error stream and need not change the exit code, so that stream
    // must be empty.
    QCOMPARE(man.err, QString());
    QCOMPARE(man.exitCode, 0);
    QVERIFY2(man.out.startsWith(page.toUpper() + QStringLiteral("(1)")), qPrintable(man.out));
    QVERIFY(man.out.contains(QStringLiteral("Tandrel " TANDREL_VERSION)));
}

void TestInstall::completionLoadsFromItsFolder_data()
{
    QTest::addColumn<QString>("path");
    // The shell, told to load it from its folder and to find the program (fish completes only
    // a command it finds) in the folder after it.
    QTest::addColumn<QStringList>("shell");
    // bash and zsh only show what is registered for the command: the printed "complete" line and
    // the function's name. fish completes a real command line, so its answer comes from the
    // completion's own content.
    QTest::addColumn<QString>("loaded"); // what the shell then says

    // Each shell finds a command's completion in its folder by the command's name.
    QTest::newRow("bash") << "share/bash-completion/completions/tandrel"
                          << QStringList{"bash", "--norc", "-c",
                                         "source \"$0\"/tandrel && complete -p tandrel"}
                          << " tandrel";
    // After -c and the script, the first argument becomes $0, here the completion's folder.
    // compinit runs with -u so that it does not stop to ask about folder permissions, and with -D
    // so that it writes no dump file.
    QTest::newRow("zsh") << "share/zsh/vendor-completions/_tandrel"
                         << QStringList{"zsh", "-f", "-c",
                                        "fpath=($0 $fpath); autoload -Uz compinit; "
                                        "compinit -u -D; print -r -- $_comps[tandrel]"}
                         << "_tandrel";
    QTest::newRow("fish") << "share/fish/vendor_completions.d/tandrel.fish"
                          << QStringList{"fish", "--no-config", "-c",
                                         "set -p fish_complete_path $argv[1]; "
                                         "set -p PATH $argv[2]; complete -C 'tandrel insp'"}
                          << "inspect";
}

void TestInstall::completionLoadsFromItsFolder()
{
    QFETCH(QString, path);
    QFETCH(QStringList, shell);
    QFETCH(QString, loaded);

    const QString file = installed(path);
    QVERIFY(QFile::exists(file));
    // The check that the file is installed comes first, so it counts even on a machine without
    // this shell; only the loading is skipped.
    if (QStandardPaths::findExecutable(shell.constFirst()).isEmpty())
        QSKIP(qPrintable(shell.constFirst() + QStringLiteral(" is not installed")));
    // Every shell gets the same two arguments after its script, the completion's folder and the
    // installed bin folder. Of the three scripts only fish's uses the second.
    const TRun answer =
        run(shell.constFirst(), shell.mid(1) << QFileInfo(file).path() << installed("bin"));
    QCOMPARE(answer.err, QString());
    QCOMPARE(answer.exitCode, 0);
    QVERIFY2(answer.out.contains(loaded), qPrintable(answer.out));
}

// Runs with a QCoreApplication, so no display is needed. QImage works without a GUI application,
// which is why the icon tests use it.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
