// SPDX-License-Identifier: MIT
#pragma once

#include "core/filesource.h"

// One thread for the whole run that searches the later parts of the file reader's long
// searches, split in two parts at most, side by side with the earlier parts as a thread of
// their own would; it runs one part at a time. The fuzz
// targets split a search for most inputs of a few kilobytes, and AddressSanitizer keeps a record
// of every thread a process ever made until it ends: with a thread for each search, the
// target's memory grew with every such input.
TFileSource::TRunBeside fuzzRunBeside();
