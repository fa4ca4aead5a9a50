// SPDX-License-Identifier: MIT
#include "tandrel/names.h"
#include "tandrel/version.h"
#include "toolkit/core/filesizesignal.h"
#include "toolkit/core/nativename.h"
#include "toolkit/widgets/application.h"
#include "ui/bundledfaces.h"
#include "ui/displaywatch.h"
#include "ui/mainicon.h"
#include "ui/qttranslations.h"
#include "ui/quelsa.h"

// C++
#include <cstdio>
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

// The two options are read before Qt starts, so that they need no display.
bool answeredOption(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usageText, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs("TNR " TANDREL_VERSION "\n" TANDREL_VERSION_NOTICE, stdout);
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
    // The arguments Qt has left (it takes its own options out of argv), each with its exact bytes:
    // Qt's own list puts U+FFFD for a byte that is no UTF-8, which names no file, so the window
    // could not say that such a name was given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeNativeName(QByteArray(argv[i]));
    TMain Main(arguments);
    Main.show();
    application.exec();
    return 0;
}
