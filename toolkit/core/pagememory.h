// SPDX-License-Identifier: MIT
#pragma once

// C++
#include <cstddef>

// Memory straight from the system for a large image: zero pages that are not filled ahead of
// use, and that go back to the system as soon as they are freed.
//
// The system's page size.
std::size_t systemPageSize();
// length bytes (a multiple of the page size), or nullptr. On POSIX the block starts on a 2 MiB
// boundary and is offered to the kernel for transparent huge pages, so that a load takes one
// page fault per 2 MiB instead of one per 4 KiB.
char *allocatePages(std::size_t length);
// Gives back a block from allocatePages, with the length it was asked for.
void freePages(char *block, std::size_t length);
