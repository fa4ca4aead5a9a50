// SPDX-License-Identifier: MIT
#pragma once

class TReportStream;

// Puts /dev/null on each standard descriptor (input, output, error) that the program was started
// without, so that no file it opens later takes that number and receives what is meant for the
// stream: a report line must never land in a copy being written. Returns whether standard output
// was missing; its report is then lost, which finishReport tells.
bool reserveStandardDescriptors();

// Lets the run go on when the reader of standard output has gone (a pipe into head, say): the
// writes fail instead of ending the program, and finishReport tells. The fix command uses it, so
// that every savegame it was given is still repaired; inspect ends as a filter does.
void surviveLostReader();

// Ends the run with status: sends what out and err still hold, and when the report did not
// reach standard output (a full device, a closed descriptor), says so on err and makes a
// successful status a failure. Copies written meanwhile stay.
int finishReport(TReportStream &out, TReportStream &err, bool outputWasClosed, int status);
