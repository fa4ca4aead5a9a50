// SPDX-License-Identifier: MIT
#pragma once

// Lets a write beyond the process's file-size limit fail with a short count, as on a full disk,
// instead of ending the program by the limit's signal; the save then reports the failure and
// the program goes on. Called once at start-up.
void survivePastFileSizeLimit();
