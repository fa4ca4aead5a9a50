// SPDX-License-Identifier: MIT
#include "cli/standardoutput.h"

#include "cli/exitcode.h"
#include "cli/reportstream.h"
#include "cli/usage.h"
#include "toolkit/core/systemmessage.h"

int finishReport(TReportStream &out, TReportStream &err, bool outputWasClosed, int status)
{
    // The last batch may still be held, so error() is asked only after this send: a full device
    // may show itself first in this very write.
    out.send();
    if (!outputWasClosed && out.error() == 0) {
        err.send();
        return status;
    }
    err << programName() << ": cannot write the report to standard output: "
        << systemMessage(outputWasClosed ? missingStreamError() : out.error()) << endLine;
    return status == ExitSuccess ? ExitFileFailed : status;
}
