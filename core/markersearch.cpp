// SPDX-License-Identifier: MIT
#include "core/markersearch.h"

#include "toolkit/core/processors.h"

// C++
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#define TANDREL_X86_SCANS 1
#include <immintrin.h>
#endif

namespace {

constexpr char Marker[] = "OBLIVION.ESM";

// The prefilter tests two bytes of each start at once: the full stop, which only itself
// matches, and the last letter. Neither comes twice in the marker, so a run of near matches
// ("OBLIVION.ES" over and over) passes the prefilter nowhere.
constexpr qint64 StopOffset = 8;
constexpr qint64 LastOffset = 11;
constexpr unsigned char CaseBit = 0x20;

bool isUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// An upper-case letter and its lower-case form are the only two bytes that OR-ing in the case
// bit turns into the lower-case letter; for any other character the byte must be equal.
bool matchesAt(const unsigned char *p)
{
    for (qint64 i = 0; i < MarkerSize; ++i) {
        const auto wanted = static_cast<unsigned char>(Marker[i]);
        const bool same =
            isUpperLetter(Marker[i]) ? (p[i] | CaseBit) == (wanted | CaseBit) : p[i] == wanted;
        if (!same)
            return false;
    }
    return true;
}

qint64 scanEach(const unsigned char *data, qint64 from, qint64 lastStart)
{
    for (qint64 start = from; start <= lastStart; ++start)
        if (matchesAt(data + start))
            return start;
    return -1;
}

// Tests the starts whose bits are set, lowest first; base is the start of bit 0.
qint64 firstMatchAmong(const unsigned char *data, qint64 base, quint64 candidates)
{
    for (; candidates != 0; candidates &= candidates - 1) {
        const qint64 start = base + std::countr_zero(candidates);
        if (matchesAt(data + start))
            return start;
    }
    return -1;
}

qint64 scanPortable(const unsigned char *data, qint64 from, qint64 lastStart)
{
    qint64 start = from;
    while (start <= lastStart) {
        const void *stop = std::memchr(data + start + StopOffset, Marker[StopOffset],
                                       size_t(lastStart - start + 1));
        if (stop == nullptr)
            return -1;
        start = static_cast<const unsigned char *>(stop) - data - StopOffset;
        if (matchesAt(data + start))
            return start;
        ++start;
    }
    return -1;
}

#ifdef TANDREL_X86_SCANS

constexpr qint64 StepSize = 64;

// The starts p to p + 15 that pass the prefilter, one bit each.
quint64 candidatesSse2(const unsigned char *p)
{
    const __m128i stop = _mm_set1_epi8(Marker[StopOffset]);
    const __m128i last = _mm_set1_epi8(char(Marker[LastOffset] | CaseBit));
    const __m128i caseBit = _mm_set1_epi8(char(CaseBit));
    const __m128i stops = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + StopOffset));
    const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + LastOffset));
    const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(stops, stop),
                                       _mm_cmpeq_epi8(_mm_or_si128(lasts, caseBit), last));
    return quint64(quint32(_mm_movemask_epi8(hits)) & 0xFFFF);
}

qint64 scanSse2(const unsigned char *data, qint64 from, qint64 lastStart)
{
    qint64 base = from;
    // A step's last load ends on the last byte of its last start's marker, so a step runs only
    // while that start, base + 63, is one to test.
    for (; base + StepSize - 1 <= lastStart; base += StepSize) {
        const unsigned char *p = data + base;
        const quint64 candidates = candidatesSse2(p) | candidatesSse2(p + 16) << 16 |
                                   candidatesSse2(p + 32) << 32 | candidatesSse2(p + 48) << 48;
        if (candidates != 0)
            if (const qint64 found = firstMatchAmong(data, base, candidates); found >= 0)
                return found;
    }
    return scanEach(data, base, lastStart);
}

// The bytes of the 32 starts p to p + 31 that pass the prefilter, 0xFF each.
__attribute__((target("avx2"))) __m256i prefilterAvx2(const unsigned char *p)
{
    const __m256i stop = _mm256_set1_epi8(Marker[StopOffset]);
    const __m256i last = _mm256_set1_epi8(char(Marker[LastOffset] | CaseBit));
    const __m256i caseBit = _mm256_set1_epi8(char(CaseBit));
    const __m256i stops = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + StopOffset));
    const __m256i lasts = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + LastOffset));
    return _mm256_and_si256(_mm256_cmpeq_epi8(stops, stop),
                            _mm256_cmpeq_epi8(_mm256_or_si256(lasts, caseBit), last));
}

__attribute__((target("avx2"))) quint64 candidatesAvx2(__m256i low, __m256i high)
{
    return quint64(quint32(_mm256_movemask_epi8(low))) |
           quint64(quint32(_mm256_movemask_epi8(high))) << 32;
}

// Four vectors of starts are tested before a single branch on their union: most blocks hold no
// candidate, and the bytes' masks are gathered only for one that does.
constexpr qint64 BlockSize = qint64(4) * 32;

__attribute__((target("avx2"))) qint64 scanAvx2(const unsigned char *data, qint64 from,
                                                qint64 lastStart)
{
    qint64 base = from;
    for (; base + BlockSize - 1 <= lastStart; base += BlockSize) {
        const unsigned char *p = data + base;
        const __m256i first = prefilterAvx2(p);
        const __m256i second = prefilterAvx2(p + 32);
        const __m256i third = prefilterAvx2(p + 64);
        const __m256i fourth = prefilterAvx2(p + 96);
        const __m256i any =
            _mm256_or_si256(_mm256_or_si256(first, second), _mm256_or_si256(third, fourth));
        if (_mm256_testz_si256(any, any))
            continue;
        if (const qint64 found = firstMatchAmong(data, base, candidatesAvx2(first, second));
            found >= 0)
            return found;
        if (const qint64 found =
                firstMatchAmong(data, base + StepSize, candidatesAvx2(third, fourth));
            found >= 0)
            return found;
    }
    for (; base + StepSize - 1 <= lastStart; base += StepSize) {
        const unsigned char *p = data + base;
        const quint64 candidates = candidatesAvx2(prefilterAvx2(p), prefilterAvx2(p + 32));
        if (candidates != 0)
            if (const qint64 found = firstMatchAmong(data, base, candidates); found >= 0)
                return found;
    }
    return scanEach(data, base, lastStart);
}

// The starts p to p + 63 that pass the prefilter, one bit each: where the full stop and the last
// letter (in either case) stand, both differences are zero but for the case bit of the letter's,
// which one three-way logic step folds together.
__attribute__((target("avx512f,avx512bw"))) quint64 candidatesAvx512(const unsigned char *p)
{
    const __m512i stops =
        _mm512_xor_si512(_mm512_loadu_si512(p + StopOffset), _mm512_set1_epi8(Marker[StopOffset]));
    const __m512i lasts = _mm512_xor_si512(_mm512_loadu_si512(p + LastOffset),
                                           _mm512_set1_epi8(char(Marker[LastOffset] | CaseBit)));
    // stops | (lasts & ~CaseBit): 0xF0 | (0xCC & 0xAA) is 0xF8.
    const __m512i differ =
        _mm512_ternarylogic_epi64(stops, lasts, _mm512_set1_epi8(char(~CaseBit)), 0xF8);
    return _mm512_testn_epi8_mask(differ, differ);
}

constexpr qint64 WideStepSize = 64;
constexpr qint64 WideBlockSize = 4 * WideStepSize;

// As the AVX2 scan, four steps of starts before one branch on their union. After a first step
// from where the search begins, every step loads its full stops from a 64-byte boundary: a load
// across two cache lines costs nearly twice, and with the pieces in the processor's cache the
// loads are what the scan waits for.
__attribute__((target("avx512f,avx512bw"))) qint64 scanAvx512(const unsigned char *data,
                                                              qint64 from, qint64 lastStart)
{
    qint64 base = from;
    if (base + WideStepSize - 1 <= lastStart) {
        if (const qint64 found = firstMatchAmong(data, base, candidatesAvx512(data + base));
            found >= 0)
            return found;
        const auto stops = reinterpret_cast<quintptr>(data + base + StopOffset);
        base += WideStepSize - qint64(stops % WideStepSize);
    }
    for (; base + WideBlockSize - 1 <= lastStart; base += WideBlockSize) {
        const unsigned char *p = data + base;
        const quint64 first = candidatesAvx512(p);
        const quint64 second = candidatesAvx512(p + WideStepSize);
        const quint64 third = candidatesAvx512(p + 2 * WideStepSize);
        const quint64 fourth = candidatesAvx512(p + 3 * WideStepSize);
        if ((first | second | third | fourth) == 0)
            continue;
        for (const auto &[offset, candidates] :
             {std::pair{qint64(0), first}, std::pair{WideStepSize, second},
              std::pair{2 * WideStepSize, third}, std::pair{3 * WideStepSize, fourth}})
            if (const qint64 found = firstMatchAmong(data, base + offset, candidates); found >= 0)
                return found;
    }
    for (; base + WideStepSize - 1 <= lastStart; base += WideStepSize)
        if (const qint64 found = firstMatchAmong(data, base, candidatesAvx512(data + base));
            found >= 0)
            return found;
    return scanEach(data, base, lastStart);
}

bool hasAvx2()
{
    return usableVectorInstructions().avx2;
}

bool hasAvx512()
{
    return usableVectorInstructions().avx512;
}

#endif

} // namespace

std::vector<TMarkerScan> availableMarkerScans()
{
    std::vector<TMarkerScan> scans{TMarkerScan::Portable};
#ifdef TANDREL_X86_SCANS
    scans.push_back(TMarkerScan::Sse2);
    if (hasAvx2())
        scans.push_back(TMarkerScan::Avx2);
    if (hasAvx512())
        scans.push_back(TMarkerScan::Avx512);
#endif
    return scans;
}

// What a processor's second-level cache holds at least.
constexpr qint64 InCacheSize = qint64(1) << 20;

qint64 findMarker(const char *data, qint64 size, qint64 from)
{
    // The AVX-512 scan is the fastest over bytes in the processor's cache, as the file reader's
    // pieces are just after their read, and slower than the AVX2 scan over a whole image in
    // memory, where its wide loads across cache lines wait on memory.
    static const std::vector<TMarkerScan> scans = availableMarkerScans();
    static const TMarkerScan inMemory =
        scans.back() == TMarkerScan::Avx512 ? scans[scans.size() - 2] : scans.back();
    return findMarker(size - from <= InCacheSize ? scans.back() : inMemory, data, size, from);
}

qint64 findMarker(TMarkerScan scan, const char *data, qint64 size, qint64 from)
{
    const qint64 lastStart = size - MarkerSize;
    from = std::max<qint64>(from, 0);
    if (from > lastStart)
        return -1;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    switch (scan) {
#ifdef TANDREL_X86_SCANS
    case TMarkerScan::Avx512:
        if (hasAvx512())
            return scanAvx512(bytes, from, lastStart);
        [[fallthrough]];
    case TMarkerScan::Avx2:
        if (hasAvx2())
            return scanAvx2(bytes, from, lastStart);
        return scanSse2(bytes, from, lastStart);
    case TMarkerScan::Sse2:
        return scanSse2(bytes, from, lastStart);
#else
    case TMarkerScan::Avx512:
    case TMarkerScan::Avx2:
    case TMarkerScan::Sse2:
#endif
    case TMarkerScan::Portable:
        break;
    }
    return scanPortable(bytes, from, lastStart);
}
