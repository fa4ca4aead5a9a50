// SPDX-License-Identifier: MIT
#include "ui/linefit.h"
#include "ui/quelsa.h"

// Qt
#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
// C++
#include <memory>
#include <utility>

namespace {

// The box the text's glyphs cover, as the edit lays its line out: the caret stands on the
// line's top, the baseline an ascent below it.
QRect inkOf(QLineEdit *edit)
{
    const QFontMetrics metrics(edit->font());
    const int lineTop = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().top();
    return metrics.boundingRect(edit->text()).translated(0, lineTop + metrics.ascent());
}

// A text with what reaches lowest and highest in a line: descenders, an underscore, a comma,
// brackets and an accented capital.
const QString TallText = QStringLiteral("samples/TNR_stuck (gjpqy), É-3,39E38");

// The float display shows only a float's characters, none of which reaches above a capital:
// where a style's text margins leave it a line no taller than its face's (Adwaita on Debian
// 13), an accented capital would not fit, and it never stands there.
const QString TallFloatText = QStringLiteral("-3,39E38");

struct TDesignedEdit
{
    const char *name;
    QRect geometry; // at 13 pixels of text height
    const QString &tallText;
};

const TDesignedEdit Edits[] = {
    {"ebOpen", {88, 20, 537, 21}, TallText},     {"ebSave", {88, 48, 537, 21}, TallText},
    {"ebStatus", {88, 76, 177, 21}, TallText},   {"hePreset", {88, 122, 41, 22}, TallText},
    {"heAddress", {136, 122, 81, 22}, TallText}, {"heByte", {224, 122, 41, 22}, TallText},
    {"he4Bytes", {272, 122, 89, 22}, TallText},  {"feBytes", {368, 122, 105, 22}, TallFloatText},
};

QRect scaled(QRect designed, double scale)
{
    return {qRound(designed.left() * scale), qRound(designed.top() * scale),
            qRound(designed.width() * scale), qRound(designed.height() * scale)};
}

} // namespace

// The window in each style Debian ships for Qt 6 Widgets; a style whose package is missing is
// skipped, naming the package.
class TestStyles : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void editsShowTheirWholeText_data();
    void editsShowTheirWholeText();

private:
    std::unique_ptr<TMain> FMain;
};

void TestStyles::cleanup()
{
    FMain.reset();
}

void TestStyles::editsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("package");
    // Whether the style's frames leave the designed height room for a line of text.
    QTest::addColumn<bool>("keepsDesignedSize");

    struct TStyle
    {
        const char *row;
        const char *name;
        const char *package;
        bool keepsDesignedSize;
    };
    static const TStyle styles[] = {
        {"Fusion", "Fusion", "qt6-base (Qt's own)", true},
        {"Windows", "Windows", "qt6-base (Qt's own)", true},
        {"Adwaita", "Adwaita", "adwaita-qt6", false},
        {"Adwaita dark", "Adwaita-Dark", "adwaita-qt6", false},
        {"Adwaita high contrast", "Adwaita-HighContrast", "adwaita-qt6", false},
        {"qt6ct's", "qt6ct-style", "qt6ct", true},
    };
    for (const TStyle &style : styles) {
        QTest::newRow(style.row) << QString::fromLatin1(style.name)
                                 << QString::fromLatin1(style.package) << style.keepsDesignedSize;
    }
}

void TestStyles::editsShowTheirWholeText()
{
    QFETCH(QString, style);
    QFETCH(QString, package);
    QFETCH(bool, keepsDesignedSize);

    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(
            QStringLiteral("The style %1 is not installed (Debian: %2).").arg(style, package)));
    QApplication::setStyle(style);
    FMain = std::make_unique<TMain>(QStringList{QStringLiteral("TNR")});
    FMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));

    const double scale = QFontMetrics(FMain->font()).height() / 13.0;
    QCOMPARE(FMain->size(), QSize(qRound(632 * scale), qRound(152 * scale)));
    QList<QRect> places;
    for (const auto &[name, designed, tallText] : Edits) {
        auto *edit = FMain->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(edit);
        const QRect place = edit->geometry();
        const QRect planned = scaled(designed, scale);
        if (keepsDesignedSize) {
            QCOMPARE(place, planned);
        } else {
            // Grown about its middle, in its row and inside the window.
            QCOMPARE(place.left(), planned.left());
            QCOMPARE(place.width(), planned.width());
            QVERIFY(qAbs(place.center().y() - planned.center().y()) <= 1);
            QVERIFY(FMain->rect().contains(place));
            for (const QRect &other : std::as_const(places))
                QVERIFY2(!other.intersects(place), name);
        }
        places << place;

        edit->setText(tallText);
        edit->setCursorPosition(0);
        edit->repaint();
        const QRect clip = textClip(edit);
        const QRect ink = inkOf(edit);
        QVERIFY2(ink.top() >= clip.top() && ink.bottom() <= clip.bottom(),
                 qPrintable(QStringLiteral("%1: the text covers rows %2 to %3, the field shows "
                                           "rows %4 to %5")
                                .arg(QLatin1String(name))
                                .arg(ink.top())
                                .arg(ink.bottom())
                                .arg(clip.top())
                                .arg(clip.bottom())));
    }
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
