// SPDX-License-Identifier: MIT
#include "cli/fixreport.h"

#include "cli/fixresult.h"
#include "cli/reportjson.h"
#include "cli/reportname.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "cli/usage.h"
#include "core/displays.h"
#include "core/outcomes.h"

// Qt
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QString hexByte(qint32 byte)
{
    return Displays::hexText(byte, Displays::ByteRange);
}

QString shownOutput(const TFixResult &result)
{
    return QDir::toNativeSeparators(result.output);
}

// What became of the savegame, in the same words for the text and the JSON report.
QString statusText(const TFixResult &result)
{
    // The outcome alone does not say what happened: in a dry run Written means that the copy would
    // be written, so the skipped, written and failed cases look at dryRun too.
    switch (result.outcome) {
    case TFixOutcome::NotLocated:
        return result.loadText;
    case TFixOutcome::ReadError:
        return readFailedStatus();
    case TFixOutcome::AlreadyWorking:
        return QStringLiteral("Already working");
    case TFixOutcome::AlreadyRepaired:
        return QStringLiteral("Already repaired");
    case TFixOutcome::CutShort:
    case TFixOutcome::UnknownByte:
    case TFixOutcome::OutputDiffers:
    case TFixOutcome::OutputExists:
    case TFixOutcome::OutputIsFolder:
    case TFixOutcome::RepairedCopy:
    case TFixOutcome::SameCopy:
    case TFixOutcome::UntrustedLink:
        return result.dryRun ? QStringLiteral("Would skip") : QStringLiteral("Skipped");
    case TFixOutcome::Written:
        // The statusText called here is the overload for TPatchOutcome, not this function again.
        return result.dryRun ? QStringLiteral("Would write")
                             : statusText(TPatchOutcome::WriteSuccess);
    case TFixOutcome::WriteFailed:
        break;
    }
    return result.dryRun ? QStringLiteral("Would fail") : statusText(TPatchOutcome::WriteFailed);
}

// Why nothing was written, where a savegame was skipped or its write failed.
QString reasonText(const TFixResult &result)
{
    // Gives an empty text for outcomes that need no reason; both reports test for that before they
    // show one.
    switch (result.outcome) {
    case TFixOutcome::CutShort:
        return QStringLiteral("the savegame ends before its byte (address %1, file of %2 bytes)")
            .arg(Displays::hexText(result.address, Displays::AddressRange))
            .arg(result.size);
    case TFixOutcome::UnknownByte:
        return QStringLiteral("the byte %1 is unknown; use --all to patch it")
            .arg(hexByte(result.byte));
    case TFixOutcome::OutputDiffers:
        return QStringLiteral("%1 exists and differs; use --force to replace it")
            .arg(shownOutput(result));
    case TFixOutcome::OutputExists:
        return QStringLiteral("%1 already exists; use --force to replace it")
            .arg(shownOutput(result));
    case TFixOutcome::OutputIsFolder:
        return QStringLiteral("%1 is a folder").arg(shownOutput(result));
    case TFixOutcome::UntrustedLink:
        return QStringLiteral("%1 is a symbolic link owned by another user")
            .arg(shownOutput(result));
    case TFixOutcome::RepairedCopy:
        return QStringLiteral("a repaired copy of %1").arg(QDir::toNativeSeparators(result.other));
    case TFixOutcome::SameCopy:
        // Both paths go into one arg call, so a %2 inside the first name stays as it is; chained
        // calls would replace it with the second name.
        return QStringLiteral("%1 would get the same copy as %2")
            .arg(QDir::toNativeSeparators(result.file), QDir::toNativeSeparators(result.other));
    case TFixOutcome::ReadError:
        return result.loadProblem;
    case TFixOutcome::WriteFailed:
        return result.writeError;
    default:
        return QString();
    }
}

bool isError(const TFixResult &result)
{
    return result.outcome == TFixOutcome::ReadError || result.outcome == TFixOutcome::WriteFailed;
}

// The four bytes and the float are known only after a real write; a dry run ends with Written
// before they are filled in.
bool isPatched(const TFixResult &result)
{
    return result.outcome == TFixOutcome::Written && !result.dryRun;
}

// "Outcome", "Outcome (reason)" or "Outcome (what)", then "; fact" for each fact.
QString plainReport(const TFixResult &result)
{
    // The problem text stands alone here, without a status; the JSON report gives it as the reason
    // beside the status.
    if (result.outcome == TFixOutcome::ReadError)
        return result.loadProblem;
    QString line = statusText(result);
    if (const QString reason = reasonText(result); !reason.isEmpty())
        line += QStringLiteral(" (") + reason + QLatin1Char(')');
    // AlreadyWorking and AlreadyRepaired have no reason, so the parentheses added here are the
    // only ones on their line. Outcomes other than these two and Written are complete by now.
    switch (result.outcome) {
    case TFixOutcome::AlreadyWorking:
        return line + QStringLiteral(" (byte %1)").arg(hexByte(result.byte));
    case TFixOutcome::AlreadyRepaired:
        return line + QStringLiteral(" (%1)").arg(shownOutput(result));
    case TFixOutcome::Written:
        break;
    default:
        return line;
    }
    // The byte is the preset by now, since fixSavegame overwrites the one it found before the
    // write. A dry run reads "Would write TNR_x.ess; byte 40 at address ...", while a real one has
    // "; saved as " before the path.
    line +=
        (result.dryRun ? QStringLiteral(" ") : QStringLiteral("; saved as ")) +
        shownOutput(result) +
        QStringLiteral("; byte %1 at address %2")
            .arg(hexByte(result.byte), Displays::hexText(result.address, Displays::AddressRange));
    if (isPatched(result))
        line +=
            QStringLiteral("; four bytes %1; float %2").arg(result.fourBytesText, result.floatText);
    if (!result.notKept.isEmpty())
        line += QStringLiteral("; not kept: ") + result.notKept.join(QStringLiteral(", "));
    return line;
}

// Keys that do not apply are left out, so a reader can count only on the file and the status.
QString jsonReport(const TFixResult &result)
{
    QJsonObject object;
    insertName(object, QStringLiteral("file"), result.file);
    object.insert(QStringLiteral("status"), statusText(result));
    if (result.dryRun)
        object.insert(QStringLiteral("dry_run"), true);
    // Also given for skips that the copy's path caused, such as OutputDiffers, because fixSavegame
    // sets output before it looks at that path.
    if (!result.output.isEmpty())
        insertName(object, QStringLiteral("output"), QDir::toNativeSeparators(result.output));
    // A reason can quote a path, so it passes through jsonName just as the notKept entries do.
    if (const QString reason = reasonText(result); !reason.isEmpty())
        object.insert(QStringLiteral("reason"), jsonName(reason));
    // For the first two outcomes this is the byte found, for the last the byte written or to be
    // written. It goes in as a number: hexadecimal 40 appears as 64.
    if (result.outcome == TFixOutcome::AlreadyWorking ||
        result.outcome == TFixOutcome::UnknownByte || result.outcome == TFixOutcome::Written)
        object.insert(QStringLiteral("byte"), result.byte);
    if (result.outcome == TFixOutcome::Written || result.outcome == TFixOutcome::CutShort)
        object.insert(QStringLiteral("address"), result.address);
    if (isPatched(result)) {
        object.insert(QStringLiteral("four_bytes"), jsonFourBytes(result.fourBytes));
        object.insert(QStringLiteral("float"), jsonFloat(result.floatText));
    }
    if (!result.notKept.isEmpty()) {
        QJsonArray notKept;
        for (const QString &what : result.notKept)
            notKept.append(jsonName(what));
        object.insert(QStringLiteral("not_kept"), notKept);
    }
    return jsonLine(object);
}

} // namespace

void reportFix(const TFixResult &result, TReportFormat format, TReportStream &out,
               TReportStream &err)
{
    // Names and the reasons that quote them are shown escaped, so that one line stays one line.
    const QString line = reportName(result.file + QStringLiteral(": ") + plainReport(result));
    // An error goes to err in both formats. With JSON the object still follows on out, so that out
    // has a line for this savegame too; in plain text an error leaves nothing there.
    if (isError(result))
        err << programName() << ": " << line << endLine;
    if (format == TReportFormat::Json)
        out << jsonReport(result) << endLine;
    else if (!isError(result))
        out << line << endLine;
}
