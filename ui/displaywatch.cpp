#include "ui/displaywatch.h"

// Qt
#include <QByteArray>
#include <QList>
#include <QString>
// C++
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

const char noDisplayLine[] = "no display to show the window on; for a terminal use tandrel\n";

struct THeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<THeldMessage> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt's only fatal message while it makes the application object is that no platform
    // could be set up: there is no display it can reach.
    if (type == QtFatalMsg) {
        std::fputs(noDisplayLine, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.append(
        {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

TDisplayWatch::TDisplayWatch()
{
    previousHandler = qInstallMessageHandler(holdMessage);
}

TDisplayWatch::~TDisplayWatch()
{
    end();
}

void TDisplayWatch::end()
{
    if (!FWatching)
        return;
    FWatching = false;
    qInstallMessageHandler(previousHandler);
    const QList<THeldMessage> held = std::exchange(heldMessages, {});
    for (const THeldMessage &message : held) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}
