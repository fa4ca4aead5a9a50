#include "cli/savegameload.h"

#include "cli/clifrontend.h"
#include "core/savegamelocator.h"
#include "toolkit/core/errors.h"

// C++
#include <exception>

QString TSavegameLoad::text() const
{
    if (isReadError())
        return readError;
    if (outcome == TLoadOutcome::NotASavegame)
        return QStringLiteral("Not a savegame");
    return statusText(outcome);
}

TSavegameLoad loadAndClassify(TCliFrontEnd &frontEnd)
{
    TSavegameLoad load;
    try {
        load.outcome = locateSavegameByte(frontEnd);
    } catch (const TFileOpenError &error) {
        // The window shows the message alone; here the system's reason comes with it.
        load.readError = error.reason().isEmpty()
                             ? error.message()
                             : error.message() + QStringLiteral(": ") + error.reason();
    } catch (const std::exception &error) {
        // Memory exhausted while the file was read, for one: that file fails, the rest go on.
        load.readError = errorText(error);
    }
    return load;
}
