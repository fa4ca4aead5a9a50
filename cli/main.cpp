// SPDX-License-Identifier: MIT
#include "cli/commandline.h"
#include "cli/standardoutput.h"
#include "tandrel/version.h"
#include "toolkit/core/filesizesignal.h"
#include "toolkit/core/nativename.h"

// Qt
#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
// C++
#include <clocale>

// No QCoreApplication is made: the command line needs no event loop and no plugin, and making
// one cost a tenth of a short run's start. What it would set up here is done directly: the
// program's name and version, and of the user's locale the two parts that reach a report, the
// system's messages (strerror) in the user's language and their character set; numbers and
// texts are formatted by Qt and the toolkit, which do not read the C locale.
int main(int argc, char *argv[])
{
    const bool outputWasClosed = reserveStandardDescriptors();
    survivePastFileSizeLimit();
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    QCoreApplication::setApplicationName(QStringLiteral("tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));

    // Each argument exactly as its bytes were given: a file name need not be valid UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeNativeName(QByteArray(argv[i]));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCommandLine(arguments, out, err);
    return finishReport(out, err, outputWasClosed, status);
}
