// SPDX-License-Identifier: MIT
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/bitbtn.h"
#include "ui/mainicon.h"
#include "ui/quelsa.h"

// Qt
#include <QLoggingCategory>
#include <QTest>
// C++
#include <link.h>
#include <utility>

namespace {

// What Qt's plugin loaders say while they look through plugin folders.
QStringList GPluginLoaderLines;

void collectPluginLoaderLines(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "qt.core.plugin.factoryloader") == 0)
        GPluginLoaderLines << text;
}

// The image plugins mapped into this program.
QStringList loadedImagePlugins()
{
    QStringList plugins;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            const QString path = QString::fromLocal8Bit(info->dlpi_name);
            if (path.contains(QLatin1String("/imageformats/")))
                static_cast<QStringList *>(found)->append(path);
            return 0;
        },
        &plugins);
    return plugins;
}

} // namespace

// The window as the program starts it, up to its first paint.
class TestFirstPaint : public QObject
{
    Q_OBJECT

private slots:
    void firstPaintShowsThePicturesWithoutImagePlugins();
};

void TestFirstPaint::firstPaintShowsThePicturesWithoutImagePlugins()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.plugin.factoryloader.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(collectPluginLoaderLines);
    TApplication::setIcon(mainIcon());
    TMain window({QStringLiteral("TNR")});
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    window.grab();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(exposed);

    const QList<QSize> iconSizes = {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(64, 64)};
    QCOMPARE(TApplication::Icon().availableSizes(), iconSizes);
    QCOMPARE(window.windowIcon().availableSizes(), iconSizes);
    const std::pair<const char *, QSize> glyphs[] = {
        {"CloseButton", {36, 18}},
        {"OpenButton", {32, 16}},
        {"SaveButton", {32, 16}},
        {"FixMeButton", {32, 16}},
    };
    for (const auto &[name, size] : glyphs)
        QCOMPARE(window.findChild<TBitBtn *>(QLatin1String(name))->Glyph().size(), size);
    // Qt's image reader looks through every image plugin installed before it reads any
    // picture, and loads them all when it guesses a format from the contents. The window
    // comes up without either. (Its accessibility names make a loader look for plugins of
    // their own, so the loaders' lines are seen at all.)
    QVERIFY(!GPluginLoaderLines.isEmpty());
    QCOMPARE(GPluginLoaderLines.filter(QStringLiteral("/imageformats")), QStringList());
    QCOMPARE(loadedImagePlugins(), QStringList());
}

QTEST_MAIN(TestFirstPaint)
#include "tst_firstpaint.moc"
