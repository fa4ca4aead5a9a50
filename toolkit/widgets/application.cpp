// SPDX-License-Identifier: MIT
#include "toolkit/widgets/application.h"

#include "toolkit/core/beepsounds.h"
#include "toolkit/core/errors.h"
#include "toolkit/widgets/messagebox.h"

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
    MessageBox(withFullStop(errorText(error)), Title(), MB_OK | MB_ICONHAND);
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
