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

int main(int argc, char *argv[])
{
    const bool outputWasClosed = reserveStandardDescriptors();
    survivePastFileSizeLimit();
    // Each argument exactly as its bytes were given: a file name need not be valid UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeNativeName(QByteArray(argv[i]));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCommandLine(arguments, out, err);
    return finishReport(out, err, outputWasClosed, status);
}
