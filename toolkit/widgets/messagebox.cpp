#include "toolkit/widgets/messagebox.h"

// Qt
#include <QApplication>
#include <QMessageBox>

namespace {

constexpr quint32 IconMask = 0xF0;

QMessageBox::Icon iconOf(quint32 flags)
{
    switch (flags & IconMask) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBox(const QString &text, const QString &caption, quint32 flags)
{
    QMessageBox box(iconOf(flags), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    // Error texts carry file names, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}
