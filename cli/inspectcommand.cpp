// SPDX-License-Identifier: MIT
#include "cli/inspectcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/reportjson.h"
#include "cli/reportname.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "cli/usage.h"
#include "core/displays.h"
#include "core/filesource.h"

// Qt
#include <QJsonObject>

namespace {

// How to read the byte; "cut short" where the savegame ends before it.
QString verdictFor(const TCliFrontEnd &frontEnd)
{
    if (isCutShort(frontEnd))
        return QStringLiteral("cut short");
    return Displays::verdictText(Displays::verdictOf(frontEnd.byteValue()));
}

QString plainReport(const QString &file, const TSavegameLoad &load, const TCliFrontEnd &frontEnd)
{
    QString line = file + QStringLiteral(": ");
    if (load.isReadError())
        return reportName(line + load.readProblem);
    line += load.text();
    if (load.located())
        line += QStringLiteral("; address %1; byte %2; four bytes %3; float %4; %5")
                    .arg(frontEnd.addressText(), frontEnd.byteText(), frontEnd.fourBytesText(),
                         frontEnd.floatText(), verdictFor(frontEnd));
    // The name is shown escaped, so that one line stays one line.
    return reportName(line);
}

QString jsonReport(const QString &file, const TSavegameLoad &load, const TCliFrontEnd &frontEnd)
{
    QJsonObject object{{QStringLiteral("file"), jsonName(file)},
                       {QStringLiteral("status"), jsonName(load.text())}};
    if (load.located()) {
        object.insert(QStringLiteral("address"), frontEnd.address());
        object.insert(QStringLiteral("byte"), frontEnd.byteValue());
        object.insert(QStringLiteral("four_bytes"), jsonFourBytes(frontEnd.fourBytes()));
        object.insert(QStringLiteral("float"), jsonFloat(frontEnd.floatText()));
        object.insert(QStringLiteral("verdict"), verdictFor(frontEnd));
    }
    return jsonLine(object);
}

} // namespace

int runInspect(const QStringList &files, TReportFormat format, TReportStream &out,
               TReportStream &err)
{
    int status = ExitSuccess;
    // Each savegame is read in place, only as far as the walk needs, through one buffer.
    TFileSource source;
    for (const QString &file : files) {
        TFrontEndTexts texts;
        texts.openPath = file;
        TCliFrontEnd frontEnd(texts);
        const TSavegameLoad load = loadAndClassify(frontEnd, source);
        if (!load.located())
            status = ExitFileFailed;
        if (load.isReadError())
            err << programName() << ": " << plainReport(file, load, frontEnd) << endLine;
        if (format == TReportFormat::Json)
            out << jsonReport(file, load, frontEnd) << endLine;
        else if (!load.isReadError())
            out << plainReport(file, load, frontEnd) << endLine;
    }
    return status;
}
