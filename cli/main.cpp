// SPDX-License-Identifier: MIT
#include "cli/commandline.h"
#include "cli/reportstream.h"
#include "cli/standardoutput.h"
#include "toolkit/core/commandarguments.h"
#include "toolkit/core/filesizesignal.h"

// Qt
#include <QStringList>
// C++
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TANDREL_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define TANDREL_LEAK_CHECK 1
#endif
#endif
#ifdef TANDREL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

// No QCoreApplication is made: the command line needs no event loop and no plugin, and making
// one cost a tenth of a short run's start. Its texts give the program's name and version
// themselves (usage.h). Of the user's locale, the two parts that reach a report, the system's
// messages and their character set, are taken where the first message is made
// (systemMessage); numbers and texts are formatted by Qt and the toolkit, which do not read the
// C locale.
int main(int argc, char *argv[])
{
    const bool outputWasClosed = reserveStandardStreams();
    survivePastFileSizeLimit();

    // Each argument exactly as the system gave it: a file name need not be valid text.
    const QStringList arguments = commandArguments(argc, argv);

    // The report goes out in batches, an error line as it ends, the report before it.
    TReportStream out(StandardOutput, TReportStream::TLines::InBatches);
    TReportStream err(StandardError);
    err.writeAfter(out);
    const int status = runCommandLine(arguments, out, err);
    const int code = finishReport(out, err, outputWasClosed, status);

    // The report is written and every file closed: the run ends without the libraries' static
    // destructors, which would only touch pages it never needed (a tenth of a millisecond of a
    // short run). Under LeakSanitizer its leak check, which runs at the end, runs first.
#ifdef TANDREL_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}
