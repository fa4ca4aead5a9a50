#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the sources first (the format, the layers), then builds Tandrel three times: plainly and
# with AddressSanitizer + UndefinedBehaviorSanitizer, running every test in both builds and the
# tidy checks over the first, then the fuzz targets, each run for 30 seconds (fuzz/run).
# Installs the Debian packages it lacks first.
# The plain build is a Release build, the one that ships. The sanitized one is a Debug build:
# the sanitizers check as much without optimization, Qt's and our assertions are on, and it
# compiles much faster, which keeps the whole command short on a machine of two cores.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_TEST_PACKAGES[@]}" \
    "${TANDREL_FUZZ_PACKAGES[@]}"

jobs=${TANDREL_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
    local name=$1
    local type=$2
    shift 2
    local dir=$root/build/test-$name
    echo "== $name build ($type)"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTANDREL_WERROR=ON "$@"
    cmake --build "$dir" --parallel "$jobs"
    echo "== $name tests"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

bash "$root/tools/check-format.sh"
bash "$root/tools/check-layers.sh"

run_suite plain Release
bash "$root/tools/check-tidy.sh" "$root/build/test-plain"
run_suite sanitized Debug -DTANDREL_SANITIZE=ON

if command -v clang++ >/dev/null; then
    bash "$root/fuzz/run" 30
else
    echo "== fuzz skipped: clang++ is not installed"
fi
