#include "cli/commandline.h"
#include "cli/standardoutput.h"
#include "tandrel/version.h"
#include "toolkit/core/filesizesignal.h"

// Qt
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const bool outputWasClosed = reserveStandardDescriptors();
    survivePastFileSizeLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = runCommandLine(QCoreApplication::arguments(), out, err);
    return finishReport(out, err, outputWasClosed, status);
}
