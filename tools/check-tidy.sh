#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the checks of .clang-tidy over the program's own sources:
#   bash tools/check-tidy.sh BUILD_DIR     (a configured build tree: its compile_commands.json)
# The version is pinned to clang-tidy 14 (Debian 12's): later versions bring checks of their
# own, so the same tree would get another verdict. Where version 14 cannot be had, the check is
# skipped and says why. Fails on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
build=${1:?usage: bash tools/check-tidy.sh BUILD_DIR}
tidy=clang-tidy-14

if ! command -v "$tidy" >/dev/null || ! command -v run-clang-tidy-14 >/dev/null; then
    if apt-cache show "$tidy" >/dev/null 2>&1; then
        tandrel_ensure_packages "$tidy"
    else
        echo "== tidy check skipped: this release has no $tidy, and other versions check differently"
        exit 0
    fi
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy-14 -p "$build" -j "${TANDREL_JOBS:-$(nproc)}" -quiet \
    "$root/(toolkit|core|cli|controls|ui)/" 2>&1 | sed "s/\x1b\[[0-9;]*m//g" >"$log" ||
    grep -qE '(warning|error): ' "$log"; then
    grep -E '(warning|error): ' "$log" >&2 || cat "$log" >&2
    echo "check-tidy.sh: clang-tidy reports findings" >&2
    exit 1
fi
echo "== tidy: the checks of .clang-tidy find nothing"
