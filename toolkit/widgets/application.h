// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QApplication>
#include <QIcon>
#include <QString>
// C++
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The program's application object. Like QApplication's own, its settings are static, so that
// the error box works wherever a QApplication runs, also inside a test program.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // The caption of the application's error box; the application name until it is set.
    static QString Title();
    static void setTitle(const QString &title);

    // The icon of every window that sets none of its own.
    static QIcon Icon();
    static void setIcon(const QIcon &icon);

    // Shows the application's error box: modal, owned by the active window (none before a
    // window is shown), titled with Title(), with the error icon and an OK button. The text is
    // the error's, with a full stop appended when it ends in a character that sorts after ".".
    static void ShowException(const std::exception &error);

    // Shows the box for the exception being handled; call it only inside a catch block. It
    // lets nothing escape, so it may be called where no exception may pass.
    static void ShowCurrentException() noexcept;
};

// A handler that runs the wrapped one and shows whatever it throws in the application's error
// box, so that no exception crosses Qt's event loop. It takes the leading arguments of a signal
// that the wrapped handler accepts, as Qt's connect expects of a functor.
template <class F> class TGuardedHandler
{
public:
    explicit TGuardedHandler(F handler) : FHandler(std::move(handler)) {}

    template <class... Args>
    requires std::is_invocable_v<F &, Args...>
    void operator()(Args &&...args) noexcept
    {
        try {
            std::invoke(FHandler, std::forward<Args>(args)...);
        } catch (...) {
            TApplication::ShowCurrentException();
        }
    }

private:
    F FHandler;
};

// Every event handler of a window is connected through this wrapper:
//     connect(button, &TBitBtn::OnClick, this, guarded([this] { OpenButtonClick(button); }));
template <class F> auto guarded(F &&handler)
{
    return TGuardedHandler<std::decay_t<F>>(std::forward<F>(handler));
}

// Runs one step outside any event handler, such as a window's creation handler before the
// window is shown, and shows in the error box whatever it throws.
template <class F> void runGuarded(F &&step) noexcept
{
    try {
        std::invoke(std::forward<F>(step));
    } catch (...) {
        TApplication::ShowCurrentException();
    }
}
