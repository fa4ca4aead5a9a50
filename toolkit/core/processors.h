// SPDX-License-Identifier: MIT
#pragma once

// How many processors the process may run on at once, at least 1: the processors it may use
// (its affinity, which taskset, cgroups or a job narrow), not those the machine has. Asked of
// the system once.
int usableProcessorCount();
