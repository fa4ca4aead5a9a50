#include "cli/savegameload.h"

#include "cli/clifrontend.h"
#include "core/savegamelocator.h"
#include "toolkit/errors.h"

// C++
#include <exception>

TLoadOutcome loadSavegame(TCliFrontEnd &frontEnd)
{
    try {
        LoadSavegame(frontEnd);
    } catch (const TError &error) {
        return {error.message(), false};
    } catch (const std::exception &error) {
        // Memory exhausted while the file was read, for one: that file fails, the rest go on.
        return {QString::fromLocal8Bit(error.what()), false};
    }
    // The locator reports nothing for a file without the signature.
    if (frontEnd.status().isEmpty())
        return {QStringLiteral("Not a savegame"), false};
    return {frontEnd.status(), frontEnd.isFixMeEnabled()};
}
