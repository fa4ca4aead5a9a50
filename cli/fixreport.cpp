#include "cli/fixreport.h"

#include "cli/fixresult.h"
#include "cli/reportjson.h"
#include "core/displays.h"
#include "core/outcomes.h"

// Qt
#include <QDir>
#include <QJsonObject>
#include <QTextStream>

namespace {

QString nativeOutput(const TFixResult &result)
{
    return QDir::toNativeSeparators(result.output);
}

// The status as the window's status line would show it, or the command line's own.
QString statusText(const TFixResult &result)
{
    switch (result.outcome) {
    case TFixOutcome::NotLocated:
    case TFixOutcome::ReadError:
        return result.loadText;
    case TFixOutcome::AlreadyWorking:
        return QStringLiteral("Already working");
    case TFixOutcome::UnknownByte:
    case TFixOutcome::OutputExists:
    case TFixOutcome::OutputIsFolder:
        return QStringLiteral("Skipped");
    case TFixOutcome::Written:
        return statusText(TPatchOutcome::WriteSuccess);
    case TFixOutcome::WriteFailed:
        break;
    }
    return statusText(TPatchOutcome::WriteFailed);
}

// Why nothing was written, where a savegame was skipped or its write failed.
QString reasonText(const TFixResult &result)
{
    switch (result.outcome) {
    case TFixOutcome::UnknownByte:
        return QStringLiteral("the byte %1 is unknown (use --all to patch it)")
            .arg(Displays::hexText(result.byte, Displays::ByteRange));
    case TFixOutcome::OutputExists:
        return QStringLiteral("%1 already exists (use --force to replace it)")
            .arg(nativeOutput(result));
    case TFixOutcome::OutputIsFolder:
        return QStringLiteral("%1 is a folder").arg(nativeOutput(result));
    case TFixOutcome::WriteFailed:
        return result.writeError;
    default:
        return QString();
    }
}

bool isPatched(const TFixResult &result)
{
    return result.outcome == TFixOutcome::Written || result.outcome == TFixOutcome::WriteFailed;
}

QString plainReport(const TFixResult &result)
{
    QString line = result.file + QStringLiteral(": ");
    switch (result.outcome) {
    case TFixOutcome::AlreadyWorking:
        return line + QStringLiteral("already working, no copy written (byte %1)")
                          .arg(Displays::hexText(result.byte, Displays::ByteRange));
    case TFixOutcome::UnknownByte:
    case TFixOutcome::OutputExists:
    case TFixOutcome::OutputIsFolder:
        return line + statusText(result) + QStringLiteral(": ") + reasonText(result);
    default:
        break;
    }
    line += statusText(result);
    if (result.outcome == TFixOutcome::Written)
        line += QStringLiteral("; saved as ") + nativeOutput(result);
    else if (result.outcome == TFixOutcome::WriteFailed)
        line += QStringLiteral(" (") + reasonText(result) + QLatin1Char(')');
    if (isPatched(result))
        line +=
            QStringLiteral("; four bytes %1; float %2").arg(result.fourBytesText, result.floatText);
    return line;
}

QString jsonReport(const TFixResult &result)
{
    QJsonObject object{{QStringLiteral("file"), result.file},
                       {QStringLiteral("status"), statusText(result)}};
    if (!result.output.isEmpty())
        object.insert(QStringLiteral("output"), nativeOutput(result));
    if (const QString reason = reasonText(result); !reason.isEmpty())
        object.insert(QStringLiteral("reason"), reason);
    if (result.outcome == TFixOutcome::AlreadyWorking || result.outcome == TFixOutcome::UnknownByte)
        object.insert(QStringLiteral("byte"), result.byte);
    if (isPatched(result)) {
        object.insert(QStringLiteral("four_bytes"), jsonFourBytes(result.fourBytes));
        object.insert(QStringLiteral("float"), jsonFloat(result.floatText));
    }
    return jsonLine(object);
}

} // namespace

void reportFix(const TFixResult &result, TReportFormat format, QTextStream &out, QTextStream &err)
{
    const bool readError = result.outcome == TFixOutcome::ReadError;
    if (readError)
        err << result.file << ": " << result.loadText << Qt::endl;
    if (format == TReportFormat::Json)
        out << jsonReport(result) << Qt::endl;
    else if (!readError)
        out << plainReport(result) << Qt::endl;
}
