// SPDX-License-Identifier: MIT
#include "cli/savegameload.h"

#include "cli/clifrontend.h"
#include "cli/filelist.h"
#include "core/savegamelocator.h"
#include "core/savegamesource.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QDir>
// C++
#include <exception>

QString TSavegameLoad::text() const
{
    if (isReadError())
        return readError;
    if (outcome == TLoadOutcome::NotASavegame)
        return QStringLiteral("Not a savegame");
    return statusText(outcome);
}

namespace {

// The toolkit's messages name the file: "Cannot open file X", "Cannot read file X: ...",
// "X is a folder, not a savegame file", "not enough memory to load X (...)"; without the name
// they read "cannot open", "cannot read: ...", "a folder, not a savegame file", "not enough
// memory to load it (...)".
QString withoutName(QString message, const QString &path)
{
    const QString name = displayNativeName(QDir::toNativeSeparators(path));
    message.replace(QStringLiteral(" file ") + name, QString());
    message.replace(name + QStringLiteral(" is "), QString());
    message.replace(name + QLatin1Char(' '), QString());
    message.replace(QLatin1Char(' ') + name, QStringLiteral(" it"));
    if (!message.isEmpty())
        message[0] = message[0].toLower();
    return message;
}

QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

} // namespace

TSavegameLoad loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source)
{
    TSavegameLoad load;
    const QString path = frontEnd.openPath();
    try {
        load.outcome = locateSavegameByte(frontEnd, source);
        source.checkUnchanged();
    } catch (const TFileOpenError &error) {
        // The window shows the message alone; here the system's reason comes with it.
        load.readError = withReason(error.message(), error.reason());
        load.readProblem = withReason(withoutName(error.message(), path), error.reason());
    } catch (const std::exception &error) {
        // Memory exhausted while the file was read, for one: that file fails, the rest go on.
        load.readError = errorText(error);
        load.readProblem = withoutName(errorText(error), path);
    }
    return load;
}

TSavegameLoad unreadable(const TListedFile &file)
{
    TSavegameLoad load;
    load.readError = file.problem;
    load.readProblem = file.problem;
    return load;
}

QString readFailedStatus()
{
    return QStringLiteral("Read failed");
}

bool isCutShort(const TCliFrontEnd &frontEnd)
{
    return frontEnd.address() >= frontEnd.saveSize();
}
