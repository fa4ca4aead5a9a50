// SPDX-License-Identifier: MIT
#pragma once

#include "core/filesource.h"

// One thread for the whole run that searches the later halves of the file reader's long
// searches, side by side with the earlier halves as a thread of their own would. The fuzz
// targets split a search for most inputs of a few kilobytes, and AddressSanitizer keeps a record
// of every thread a process ever made until it ends: with a thread for each search, the
// target's memory grew with every such input.
TFileSource::TRunBeside fuzzRunBeside();
