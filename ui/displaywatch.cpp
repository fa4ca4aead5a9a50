// SPDX-License-Identifier: MIT
#include "ui/displaywatch.h"

#include "toolkit/core/standardstreams.h"

// Qt
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
// C++
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

const char noDisplayLine[] = "no display to show the window on";
const char terminalHint[] = "; for a terminal use tandrel\n";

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

// The plugin in Qt's "Could not <verb> the Qt platform plugin "<name>"", if it said so.
QString pluginQtCouldNot(const char *verb, const QString &said)
{
    const QRegularExpression pattern(
        QStringLiteral("Could not %1 the Qt platform plugin \"([^\"]*)\"")
            .arg(QLatin1String(verb)));
    return pattern.match(said).captured(1);
}

// Why no platform could be set up, from what Qt said on the way (its messages are not
// translated): a platform plugin that is not installed, no display for the one that is, or a
// plugin that is installed but could not be loaded.
QByteArray failureText(const QString &fatalText)
{
    QString said;
    for (const THeldMessage &message : std::as_const(heldMessages))
        said += message.text + QLatin1Char('\n');
    const QString missing = pluginQtCouldNot("find", said);
    if (!missing.isEmpty()) {
        const QString installed =
            QRegularExpression(QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"))
                .match(fatalText)
                .captured(1);
        return QStringLiteral("no Qt platform plugin \"%1\" is installed to show the window with "
                              "(installed: %2)")
            .arg(missing, installed.isEmpty() ? QStringLiteral("none") : installed)
            .append(missing.startsWith(QLatin1String("wayland"))
                        ? QStringLiteral("; Debian has it in qt6-wayland")
                        : QString())
            .toUtf8();
    }
    if (said.contains(QLatin1String("display"), Qt::CaseInsensitive))
        return noDisplayLine;
    const QString unloadable = pluginQtCouldNot("load", said);
    if (!unloadable.isEmpty()) {
        return QStringLiteral("the Qt platform plugin \"%1\" is installed but could not be "
                              "loaded (QT_DEBUG_PLUGINS=1 shows why)")
            .arg(unloadable)
            .toUtf8();
    }
    return fatalText.section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8();
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt's only fatal message while it makes the application object is that no platform
    // could be set up: say why in one line instead of Qt's abort.
    if (type == QtFatalMsg) {
        // UTF-8 with "\n", as every report of the programs, through the system's own calls.
        const QByteArray line = failureText(text) + terminalHint;
        writeStandardStream(StandardError, line.constData(), line.size());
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
