// SPDX-License-Identifier: MIT
// The marker search against memchr over the same 1 GiB buffers, its two worst cases: no marker at
// all, and near matches at every position. memchr seeks a byte that no buffer holds, so it reads
// each buffer whole, as the search does.

#include "core/markersearch.h"

// C++
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qint64 BufferSize = qint64(1) << 30;
// Where the locator starts: behind the signature.
constexpr qint64 SearchFrom = 12;

using TBuffer = std::vector<char>;

// Bytes 1 to 255 from a fixed seed, with any marker that chance made broken up.
const TBuffer &noMarker()
{
    static const TBuffer buffer = [] {
        TBuffer bytes(static_cast<size_t>(BufferSize));
        std::mt19937_64 random(20250311);
        for (size_t i = 0; i < bytes.size(); i += sizeof(std::uint64_t)) {
            const std::uint64_t value = random();
            std::memcpy(bytes.data() + i, &value, sizeof value);
        }
        for (char &byte : bytes)
            if (byte == 0)
                byte = 1;
        for (qint64 at = 0; (at = findMarker(bytes.data(), BufferSize, at)) >= 0;)
            bytes[static_cast<size_t>(at)] = 'x';
        return bytes;
    }();
    return buffer;
}

const TBuffer &nearMatches()
{
    static const TBuffer buffer = [] {
        static const char nearMatch[] = "OBLIVION.ES";
        TBuffer bytes(static_cast<size_t>(BufferSize));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = nearMatch[i % (sizeof nearMatch - 1)];
        return bytes;
    }();
    return buffer;
}

void countBytes(benchmark::State &state, const TBuffer &buffer)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(buffer.size()));
}

void searchWith(benchmark::State &state, const TBuffer &(*buffer)(), const TMarkerScan *scan)
{
    const TBuffer &bytes = buffer();
    for (auto _ : state) {
        const qint64 found = scan ? findMarker(*scan, bytes.data(), BufferSize, SearchFrom)
                                  : findMarker(bytes.data(), BufferSize, SearchFrom);
        benchmark::DoNotOptimize(found);
    }
    countBytes(state, bytes);
}

void memchrOver(benchmark::State &state, const TBuffer &(*buffer)())
{
    const TBuffer &bytes = buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(bytes.data(), 0, bytes.size()));
    countBytes(state, bytes);
}

const char *nameOf(TMarkerScan scan)
{
    switch (scan) {
    case TMarkerScan::Portable:
        return "portable";
    case TMarkerScan::Sse2:
        return "sse2";
    case TMarkerScan::Avx2:
        return "avx2";
    case TMarkerScan::Avx512:
        return "avx512";
    }
    return "unknown";
}

} // namespace

// Registers, for each buffer: memchr, the search as the locator runs it ("search"), and each
// scan this processor runs ("search_<scan>").
int main(int argc, char **argv)
{
    static const std::vector<TMarkerScan> scans = availableMarkerScans();
    const struct
    {
        const char *name;
        const TBuffer &(*buffer)();
    } buffers[] = {{"no_marker", noMarker}, {"near_matches", nearMatches}};

    for (const auto &buffer : buffers) {
        const std::string suffix = std::string("/") + buffer.name;
        const auto configure = [](benchmark::internal::Benchmark *bench) {
            bench->Unit(benchmark::kMillisecond)->UseRealTime();
        };
        configure(
            benchmark::RegisterBenchmark(("memchr" + suffix).c_str(), memchrOver, buffer.buffer));
        configure(benchmark::RegisterBenchmark(("search" + suffix).c_str(), searchWith,
                                               buffer.buffer, nullptr));
        for (const TMarkerScan &scan : scans)
            configure(benchmark::RegisterBenchmark(
                ("search_" + std::string(nameOf(scan)) + suffix).c_str(), searchWith, buffer.buffer,
                &scan));
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
