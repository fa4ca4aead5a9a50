// SPDX-License-Identifier: MIT
// What made a long fuzz run climb from 45 MB to more than a gigabyte, although no input leaves
// anything behind, was AddressSanitizer itself: its quarantine of freed memory (256 MiB by
// default, never given back), and the allocation and free stacks it keeps for every block.
// Those are unwound along frame pointers, which Qt's libraries are built without, so beyond the
// first two frames each stack holds stray addresses, nearly every one is new, and the store of
// stacks grows for ever. Kept here: a quarantine far larger than one input allocates, so a use
// after free within an input or the next is still caught, freed memory given back, and stacks
// of the allocating function and its caller. A finding is best rerun with
// ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0 for whole stacks; ASAN_OPTIONS
// overrides everything here.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=1000:malloc_context_size=2";
}
