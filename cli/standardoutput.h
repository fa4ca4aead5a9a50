// SPDX-License-Identifier: MIT
#pragma once

// The standard streams themselves, which the program keeps as its start and its end need them
// (reserveStandardStreams, surviveLostReader), are the platform's.
#include "toolkit/core/standardstreams.h"

class TReportStream;

// Ends the run with status: sends what out and err still hold, and when the report did not
// reach standard output (a full device, a closed descriptor), says so on err and makes a
// successful status a failure. Copies written meanwhile stay.
int finishReport(TReportStream &out, TReportStream &err, bool outputWasClosed, int status);
