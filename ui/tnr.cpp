// SPDX-License-Identifier: MIT
#include "tandrel/names.h"
#include "tandrel/version.h"
#include "toolkit/core/commandarguments.h"
#include "toolkit/core/filesizesignal.h"
#include "toolkit/core/standardstreams.h"
#include "toolkit/widgets/application.h"
#include "ui/bundledfaces.h"
#include "ui/displaywatch.h"
#include "ui/mainicon.h"
#include "ui/qttranslations.h"
#include "ui/quelsa.h"

// C++
#include <cstring>

namespace {

const char usageText[] =
    "Usage: TNR [SAVEGAME]\n"
    "Shows the animation byte of a savegame and, on FixMe, writes a repaired copy.\n"
    "A SAVEGAME that names an existing file is opened at start (write ./--help for\n"
    "a file of that name).\n"
    "\n"
    "Options:\n"
    "  --help     Shows this help.\n"
    "  --version  Shows the version.\n"
    "\n"
    "For a terminal, use tandrel.\n";

// Written as the system takes it: UTF-8 with "\n", never a C runtime's text mode.
void writeOut(const char *text)
{
    writeStandardStream(StandardOutput, text, qint64(std::strlen(text)));
}

// The two options are read before Qt starts, so that they need no display.
bool answeredOption(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        writeOut(usageText);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        writeOut("TNR " TANDREL_VERSION "\n" TANDREL_VERSION_NOTICE);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredOption(argc, argv))
        return 0;
    survivePastFileSizeLimit();
    TDisplayWatch displayWatch;
    TApplication application(argc, argv);
    displayWatch.end();
    installQtTranslations();
    // Before the window picks its faces.
    addBundledFaces(bundledFacesFolder());
    QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TANDREL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TANDREL_APP_ID));
    TApplication::setIcon(mainIcon());
    TApplication::setTitle(QStringLiteral("Tandrel"));

    // The window's creation handler runs in its constructor, so a start-up load and its boxes
    // come before the window is shown.
    // The arguments Qt has left (it takes its own options out of argv), each exactly as the
    // system gave it: Qt's own list puts U+FFFD for a byte that is no UTF-8, which names no file,
    // so the window could not say that such a name was given.
    TMain Main(commandArguments(argc, argv));
    Main.show();
    application.exec();
    return 0;
}
