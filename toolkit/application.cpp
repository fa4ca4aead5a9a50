#include "toolkit/application.h"

#include "toolkit/beepsounds.h"
#include "toolkit/errors.h"
#include "toolkit/messagebox.h"

// C++
#include <cstdio>
#include <new>

namespace {

QString &storedTitle()
{
    static QString title;
    return title;
}

// The box ends a sentence that ends in a letter, a digit or any other character that sorts
// after the full stop; text ending in ".", "!", ")" or a blank is shown as it is.
QString withFullStop(QString text)
{
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text;
}

QString textOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const TError *>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Out of memory");
    // Foreign errors, such as those of the C++ library, speak the locale's encoding.
    return QString::fromLocal8Bit(error.what());
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{}

QString TApplication::Title()
{
    return storedTitle().isNull() ? applicationName() : storedTitle();
}

void TApplication::setTitle(const QString &title)
{
    storedTitle() = title.isNull() ? QStringLiteral("") : title;
}

QIcon TApplication::Icon()
{
    return windowIcon();
}

void TApplication::setIcon(const QIcon &icon)
{
    setWindowIcon(icon);
}

void TApplication::ShowException(const std::exception &error)
{
    MessageBox(withFullStop(textOf(error)), Title(), MB_OK | MB_ICONHAND);
}

void TApplication::ShowCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &error) {
            ShowException(error);
        } catch (...) {
            ShowException(TError(QStringLiteral("An unexpected error occurred")));
        }
    } catch (...) {
        // The box itself failed, most likely for want of memory: say so without allocating.
        std::fputs("An error could not be shown.\n", stderr);
    }
}
