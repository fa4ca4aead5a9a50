#include "cli/inspectcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/reportjson.h"
#include "cli/savegameload.h"
#include "cli/verdict.h"
#include "core/filesource.h"

// Qt
#include <QJsonObject>
#include <QTextStream>

namespace {

QString plainReport(const QString &file, const TLoadOutcome &outcome, const TCliFrontEnd &frontEnd)
{
    QString line = file + QStringLiteral(": ") + outcome.text;
    if (outcome.located)
        line += QStringLiteral("; address %1; byte %2; four bytes %3; float %4; %5")
                    .arg(frontEnd.addressText(), frontEnd.byteText(), frontEnd.fourBytesText(),
                         frontEnd.floatText(), verdictFor(frontEnd.byteValue()));
    return line;
}

QString jsonReport(const QString &file, const TLoadOutcome &outcome, const TCliFrontEnd &frontEnd)
{
    QJsonObject object{{QStringLiteral("file"), file}, {QStringLiteral("status"), outcome.text}};
    if (outcome.located) {
        object.insert(QStringLiteral("address"), frontEnd.address());
        object.insert(QStringLiteral("byte"), frontEnd.byteValue());
        object.insert(QStringLiteral("four_bytes"), jsonFourBytes(frontEnd.fourBytes()));
        object.insert(QStringLiteral("float"), jsonFloat(frontEnd.floatText()));
        object.insert(QStringLiteral("verdict"), verdictFor(frontEnd.byteValue()));
    }
    return jsonLine(object);
}

} // namespace

int runInspect(const QStringList &files, TReportFormat format, QTextStream &out, QTextStream &err)
{
    int status = ExitSuccess;
    // Each savegame is read in place, only as far as the walk needs, through one buffer.
    TFileSource source;
    for (const QString &file : files) {
        TCliFrontEnd frontEnd(file);
        const TLoadOutcome outcome = loadAndClassify(frontEnd, source);
        if (!outcome.located)
            status = ExitFileFailed;
        if (outcome.readError)
            err << file << ": " << outcome.text << Qt::endl;
        if (format == TReportFormat::Json)
            out << jsonReport(file, outcome, frontEnd) << Qt::endl;
        else if (!outcome.readError)
            out << plainReport(file, outcome, frontEnd) << Qt::endl;
    }
    return status;
}
