// SPDX-License-Identifier: MIT
#include "cli/inspectcommand.h"

#include "cli/clifrontend.h"
#include "cli/exitcode.h"
#include "cli/filelist.h"
#include "cli/reportjson.h"
#include "cli/reportname.h"
#include "cli/reportstream.h"
#include "cli/savegameload.h"
#include "cli/usage.h"
#include "core/displays.h"
#include "core/filesource.h"
#include "toolkit/core/nativename.h"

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

bool isStuck(const TSavegameLoad &load, const TCliFrontEnd &frontEnd)
{
    return load.located() && !isCutShort(frontEnd) &&
           Displays::verdictOf(frontEnd.byteValue()) == Displays::TVerdict::Stuck;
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
    QJsonObject object;
    insertName(object, QStringLiteral("file"), file);
    object.insert(QStringLiteral("status"), load.isReadError() ? readFailedStatus() : load.text());
    if (load.isReadError())
        object.insert(QStringLiteral("reason"), jsonName(load.readProblem));
    if (load.located()) {
        object.insert(QStringLiteral("address"), frontEnd.address());
        object.insert(QStringLiteral("byte"), frontEnd.byteValue());
        object.insert(QStringLiteral("four_bytes"), jsonFourBytes(frontEnd.fourBytes()));
        object.insert(QStringLiteral("float"), jsonFloat(frontEnd.floatText()));
        object.insert(QStringLiteral("verdict"), verdictFor(frontEnd));
    }
    return jsonLine(object);
}

void listName(const QString &file, bool nullSeparated, TReportStream &out)
{
    // A name ended by NUL goes with the batch of report lines; a person reading a terminal
    // sees it at once.
    if (nullSeparated) {
        out << encodeNativeName(file).constData() << '\0';
        if (isTerminal(out))
            out << sendNow;
    } else
        out << reportName(file) << endLine;
}

} // namespace

int runInspect(const QList<TListedFile> &files, const TInspectOptions &options, TReportStream &out,
               TReportStream &err)
{
    const bool asksStuck = options.mode != TInspectMode::Report;
    bool everyLocated = true;
    bool anyStuck = false;
    // Each savegame is read in place, only as far as the walk needs, through one buffer.
    TFileSource source;
    for (const TListedFile &file : files) {
        TFrontEndTexts texts;
        texts.openPath = file.path;
        TCliFrontEnd frontEnd(texts);
        const TSavegameLoad load =
            file.problem.isEmpty() ? loadAndClassify(frontEnd, source) : unreadable(file);
        everyLocated = everyLocated && load.located();
        const bool stuck = isStuck(load, frontEnd);
        anyStuck = anyStuck || stuck;
        if (load.isReadError())
            err << programName() << ": " << plainReport(file.path, load, frontEnd) << endLine;
        if (options.mode == TInspectMode::AnyStuck && stuck)
            break; // the answer is known
        if (options.mode == TInspectMode::ListStuck && stuck)
            listName(file.path, options.nullSeparated, out);
        else if (asksStuck)
            continue;
        else if (options.format == TReportFormat::Json)
            out << jsonReport(file.path, load, frontEnd) << endLine;
        else if (!load.isReadError())
            out << plainReport(file.path, load, frontEnd) << endLine;
    }
    if (asksStuck)
        return anyStuck ? ExitSuccess : ExitFileFailed;
    return everyLocated ? ExitSuccess : ExitFileFailed;
}
