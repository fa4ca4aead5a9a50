#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tandrel for 64-bit Windows on Debian, runs its tests under Wine and makes its packages:
#   bash tools/windows.sh
# Installs the Debian packages it lacks; builds Qt for Windows once, from Debian's source of the
# Qt the Linux build uses, into ${XDG_CACHE_HOME:-~/.cache}/tandrel (tools/windows-qt.sh); builds
# both programs and the tests with it in build/windows and runs the tests under Wine through
# CTest; and leaves the portable zip and the installer in build/windows/windows. The packages are
# then made a second time in build/windows-again, and both builds must give the same bytes.
#   TANDREL_JOBS      parallel jobs (default: all processors)
#   TANDREL_QT_JOBS   parallel jobs for the Qt build (default: TANDREL_JOBS)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_WINDOWS_PACKAGES[@]}"

jobs=${TANDREL_JOBS:-$(nproc)}
start=$(date +%s)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "windows.sh: not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH

echo "== Qt for Windows"
qt=$(TANDREL_QT_JOBS=${TANDREL_QT_JOBS:-$jobs} bash "$root/tools/windows-qt.sh" | tail -1)
echo "$qt"

configure() {
    "$qt/bin/qt-cmake" -S "$root" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DTANDREL_WERROR=ON \
        >/dev/null
}

dir=$root/build/windows
echo "== Windows build"
configure "$dir"
cmake --build "$dir" --parallel "$jobs"

echo "== Windows tests, under Wine"
# The prefix's server and services run before the first test and end after the last, so that
# none of them holds a test's pipes.
"$dir/wine-run.sh" --boot
trap '"$dir/wine-run.sh" --stop' EXIT
# Wine delivers a widget test's key presses and timers late when many programs run at once, so a
# test that fails is run once more before it counts; each failure is still shown.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" \
    --repeat until-pass:2

echo "== Windows packages, built again elsewhere"
again=$root/build/windows-again
configure "$again"
cmake --build "$again" --parallel "$jobs" --target windows_packages
status=0
for package in "$dir"/windows/*.zip "$dir"/windows/*-setup.exe; do
    name=$(basename "$package")
    if cmp -s "$package" "$again/windows/$name"; then
        echo "Reproducible: $name, sha256 $(sha256sum <"$package" | cut -d' ' -f1)"
    else
        echo "NOT reproducible: $name differs between $dir and $again" >&2
        status=1
    fi
done
echo "windows.sh: done in $(($(date +%s) - start)) s"
ls -l "$dir"/windows/*.zip "$dir"/windows/*-setup.exe
exit $status
