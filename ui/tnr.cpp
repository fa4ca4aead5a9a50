#include "tandrel/version.h"
#include "toolkit/core/filesizesignal.h"
#include "toolkit/widgets/application.h"
#include "ui/mainicon.h"
#include "ui/quelsa.h"

int main(int argc, char *argv[])
{
    survivePastFileSizeLimit();
    TApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));
    TApplication::setIcon(mainIcon());
    TApplication::setTitle(QStringLiteral("Tandrel"));

    // The window's creation handler runs in its constructor, so a start-up load and its boxes
    // come before the window is shown.
    TMain Main(QCoreApplication::arguments());
    Main.show();
    application.exec();
    return 0;
}
