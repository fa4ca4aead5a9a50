// SPDX-License-Identifier: MIT
#pragma once

// Whether the process may run on more than one processor at once: the processors it may use
// (its affinity, which taskset or a container narrows), not those the machine has. Asked of the
// system once.
bool mayRunOnSeveralProcessors();
