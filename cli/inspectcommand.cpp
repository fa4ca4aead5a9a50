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
#include "toolkit/core/orderedwork.h"
#include "toolkit/core/processors.h"
#include "toolkit/core/systemmessage.h"

// Qt
#include <QJsonObject>
// C++
#include <algorithm>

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

// What one file's inspection gives the report: made on any thread, written in the files'
// order.
struct TInspected
{
    bool located = false;
    bool stuck = false;
    QString error;  // the line for the errors, where the file could not be read
    QString report; // the report's line, where the mode reports each file
};

TInspected inspectFile(const TListedFile &file, const TInspectOptions &options, TFileSource &source)
{
    TFrontEndTexts texts;
    texts.openPath = file.path;
    TCliFrontEnd frontEnd(texts);
    const TSavegameLoad load =
        file.problem.isEmpty() ? loadAndClassify(frontEnd, source) : unreadable(file);
    TInspected inspected;
    inspected.located = load.located();
    inspected.stuck = isStuck(load, frontEnd);
    if (load.isReadError())
        inspected.error = plainReport(file.path, load, frontEnd);
    if (options.mode != TInspectMode::Report)
        return inspected;
    if (options.format == TReportFormat::Json)
        inspected.report = jsonReport(file.path, load, frontEnd);
    else if (!load.isReadError())
        inspected.report = plainReport(file.path, load, frontEnd);
    return inspected;
}

// How many files are read side by side: one for each processor the process may use, but only
// where each has a few files to read, since a thread costs about as much to start as reading a
// small savegame, and eight at most: beyond that the readers mostly wait for each other in the
// kernel (for the process's table of open files and its memory map), and a folder of small
// savegames took longer with fifteen than with eight.
int readersFor(qsizetype files)
{
    constexpr qsizetype FilesPerReader = 4;
    constexpr qsizetype MaxReaders = 8;
    return int(std::min({qsizetype(usableProcessorCount()), MaxReaders,
                         (files + FilesPerReader - 1) / FilesPerReader}));
}

} // namespace

int runInspect(const QList<TListedFile> &files, const TInspectOptions &options, TReportStream &out,
               TReportStream &err)
{
    const bool asksStuck = options.mode != TInspectMode::Report;
    bool everyLocated = true;
    bool anyStuck = false;
    const int readers = readersFor(files.size());
    // Each savegame is read in place, only as far as the walk needs, through one buffer for
    // each reader. A reader splits a long search among all the processors, as a lone one does:
    // where long searches meet, the system shares the processors among their parts.
    const auto makeSource = [] { return TFileSource(); };
    const auto inspect = [&](qsizetype index, TFileSource &source) {
        return inspectFile(files[index], options, source);
    };
    qsizetype written = 0;
    const auto write = [&](TInspected &&inspected) {
        const QString &path = files[written++].path;
        everyLocated = everyLocated && inspected.located;
        anyStuck = anyStuck || inspected.stuck;
        if (!inspected.error.isEmpty())
            err << programName() << ": " << inspected.error << endLine;
        if (options.mode == TInspectMode::AnyStuck && inspected.stuck)
            return false; // the answer is known
        if (options.mode == TInspectMode::ListStuck && inspected.stuck)
            listName(path, options.nullSeparated, out);
        else if (!inspected.report.isEmpty())
            out << inspected.report << endLine;
        return true;
    };
    // A file that cannot be read takes the locale of its message; taking it may not run beside
    // the readers.
    workInOrder(files.size(), readers, makeSource, inspect, write, takeMessageLocale);
    if (asksStuck)
        return anyStuck ? ExitSuccess : ExitFileFailed;
    return everyLocated ? ExitSuccess : ExitFileFailed;
}
