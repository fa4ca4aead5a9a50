// SPDX-License-Identifier: MIT
#include "cli/commandline.h"
#include "cli/reportstream.h"
#include "cli/standardoutput.h"
#include "toolkit/core/filesizesignal.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QByteArray>
#include <QStringList>
// POSIX
#include <unistd.h>

// No QCoreApplication is made: the command line needs no event loop and no plugin, and making
// one cost a tenth of a short run's start. Its texts give the program's name and version
// themselves (usage.h). Of the user's locale, the two parts that reach a report, the system's
// messages and their character set, are taken where the first message is made
// (systemMessage); numbers and texts are formatted by Qt and the toolkit, which do not read the
// C locale.
int main(int argc, char *argv[])
{
    const bool outputWasClosed = reserveStandardDescriptors();
    survivePastFileSizeLimit();

    // Each argument exactly as its bytes were given: a file name need not be valid UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeNativeName(QByteArray(argv[i]));

    TReportStream out(STDOUT_FILENO);
    TReportStream err(STDERR_FILENO);
    const int status = runCommandLine(arguments, out, err);
    return finishReport(out, err, outputWasClosed, status);
}
