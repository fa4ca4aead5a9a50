#include "cli/savegameload.h"

#include "cli/clifrontend.h"
#include "core/savegamelocator.h"
#include "toolkit/core/errors.h"

// C++
#include <exception>

TLoadOutcome loadAndClassify(TCliFrontEnd &frontEnd, TSavegameSource &source)
{
    try {
        locateSavegameByte(frontEnd, source);
    } catch (const TFileOpenError &error) {
        // The window shows the message alone; here the system's reason comes with it.
        if (error.reason().isEmpty())
            return {error.message(), false, true};
        return {error.message() + QStringLiteral(": ") + error.reason(), false, true};
    } catch (const std::exception &error) {
        // Memory exhausted while the file was read, for one: that file fails, the rest go on.
        return {errorText(error), false, true};
    }
    // The locator reports nothing for a file without the signature.
    if (frontEnd.status().isEmpty())
        return {QStringLiteral("Not a savegame"), false};
    return {frontEnd.status(), frontEnd.isFixMeEnabled()};
}
