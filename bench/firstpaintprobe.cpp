// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD into a Qt Widgets program: once the program has painted a window for the
// first time, it ends at once with exit code 0, so that the time from its start to its end is
// the time to its first paint. Nothing is printed; the program itself is not changed.

// Qt
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
// POSIX
#include <unistd.h>

namespace {

class TFirstPaintWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!FSeen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            FSeen = true;
            // Queued, so that the window's children are painted and the picture handed to the
            // platform before the program ends.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { _exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool FSeen = false;
};

void watchForFirstPaint()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new TFirstPaintWatch(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)
