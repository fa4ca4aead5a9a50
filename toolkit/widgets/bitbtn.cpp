// SPDX-License-Identifier: MIT
#include "toolkit/widgets/bitbtn.h"

#include "toolkit/widgets/resourcepicture.h"
#include "toolkitpictures.h"

// Qt
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

constexpr int GlyphSpacing = 4;

QPixmap withTransparency(const QImage &image, QRgb transparent)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(result);
}

// The glyph's images added to an icon: Normal mode the enabled image, Disabled mode the other one.
void addGlyph(QIcon &icon, const QPixmap &glyph)
{
    if (glyph.isNull())
        return;
    const QImage bitmap = glyph.toImage();
    const int side = bitmap.height();
    const QRgb pixel = bitmap.pixel(0, side - 1);
    const QRgb transparent = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    if (bitmap.width() >= 2 * side) {
        icon.addPixmap(withTransparency(bitmap.copy(0, 0, side, side), transparent), QIcon::Normal);
        icon.addPixmap(withTransparency(bitmap.copy(side, 0, side, side), transparent),
                       QIcon::Disabled);
    } else {
        icon.addPixmap(withTransparency(bitmap, transparent), QIcon::Normal);
    }
}

} // namespace

TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &TBitBtn::press);
}

void TBitBtn::setGlyph(const QPixmap &glyph, const QPixmap &largeGlyph)
{
    FGlyph = glyph;
    // The icon carries the images for drawing and makes the size hint count the glyph; it
    // picks the large images on a screen scaled above 1.
    QIcon icon;
    addGlyph(icon, glyph);
    addGlyph(icon, largeGlyph);
    setIcon(icon);
    if (!glyph.isNull())
        setIconSize(QSize(glyph.height(), glyph.height()).boundedTo(glyph.size()));
    update();
}

void TBitBtn::setKind(TBitBtnKind kind)
{
    FKind = kind;
    if (kind == bkClose) {
        setGlyph(picturePixmap(closeButtonGlyph), picturePixmap(closeButtonGlyphLarge));
        setText(QStringLiteral("&Close"));
    }
}

void TBitBtn::press()
{
    // A button that is a window of its own has no window to close.
    if (FKind == bkClose && window() != this)
        window()->close();
    else
        emit OnClick();
}

void TBitBtn::keyPressEvent(QKeyEvent *event)
{
    // A plain window does not pass Enter to a focused button; the platform's buttons take it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    // The bevel and the focus frame come from the style; glyph and caption are laid out here.
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }

    const QPixmap image = icon().pixmap(iconSize(), devicePixelRatio(),
                                        isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const int glyphWidth = image.isNull() ? 0 : iconSize().width();
    const int textWidth =
        caption.isEmpty() ? 0 : fontMetrics().size(Qt::TextShowMnemonic, caption).width();
    const int spacing = glyphWidth > 0 && textWidth > 0 ? GlyphSpacing : 0;
    int left = contents.left() + (contents.width() - (glyphWidth + spacing + textWidth)) / 2;

    if (glyphWidth > 0) {
        const int top = contents.top() + (contents.height() - iconSize().height()) / 2;
        painter.drawPixmap(QRect(QPoint(left, top), iconSize()), image);
        left += glyphWidth + spacing;
    }
    if (textWidth > 0) {
        style()->drawItemText(&painter, QRect(left, contents.top(), textWidth, contents.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), caption, QPalette::ButtonText);
    }
}
