#include "cli/commandline.h"
#include "tandrel/version.h"
#include "toolkit/core/filesizesignal.h"

// Qt
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    survivePastFileSizeLimit();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(QCoreApplication::arguments(), out, err);
}
