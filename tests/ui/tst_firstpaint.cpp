#include "toolkit/widgets/application.h"
#include "toolkit/widgets/bitbtn.h"
#include "ui/mainicon.h"
#include "ui/quelsa.h"

// Qt
#include <QTest>
// C++
#include <link.h>
#include <utility>

namespace {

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
    TApplication::setIcon(mainIcon());
    TMain window({QStringLiteral("TNR")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.grab();

    QCOMPARE(TApplication::Icon().availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    const std::pair<const char *, QSize> glyphs[] = {
        {"CloseButton", {36, 18}},
        {"OpenButton", {32, 16}},
        {"SaveButton", {32, 16}},
        {"FixMeButton", {32, 16}},
    };
    for (const auto &[name, size] : glyphs)
        QCOMPARE(window.findChild<TBitBtn *>(QLatin1String(name))->Glyph().size(), size);
    // Each plugin costs the start a dlopen, and every one of them is loaded at once when
    // a picture's format is guessed from its contents.
    QCOMPARE(loadedImagePlugins(), QStringList());
}

QTEST_MAIN(TestFirstPaint)
#include "tst_firstpaint.moc"
