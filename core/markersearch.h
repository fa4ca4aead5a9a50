// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QtGlobal>
// C++
#include <vector>

// The ways the search can scan an image. Each gives the same result; the fastest one the
// processor runs is chosen at run time.
enum class TMarkerScan
{
    // Any processor: the C library's memchr finds each full stop.
    Portable,
    // x86-64 baseline: 16 positions per step.
    Sse2,
    // x86-64 with AVX2, 32 positions per step.
    Avx2,
    // x86-64 with AVX-512 BW, 64 positions per step.
    Avx512,
};

// The length of the marker "OBLIVION.ESM".
inline constexpr qint64 MarkerSize = 12;

// The scans this processor runs, the fastest last. findMarker takes the fastest for what fits
// the processor's cache, and the fastest but AVX-512 for more.
std::vector<TMarkerScan> availableMarkerScans();

// The lowest start at or after from at which the marker "OBLIVION.ESM" stands wholly
// inside the size bytes at data, or -1 when there is none. Its letters match in upper or lower
// case, every other byte (the full stop) only itself: the byte-by-byte test of each start in
// turn, done many positions at a time.
qint64 findMarker(const char *data, qint64 size, qint64 from);
qint64 findMarker(TMarkerScan scan, const char *data, qint64 size, qint64 from);
