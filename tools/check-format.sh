#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the project differs from what clang-format makes of it:
#   bash tools/check-format.sh          (bash tools/check-format.sh --fix formats them instead)
# The version is pinned: clang-format 14 (Debian 12's) and later releases break the same lines
# differently, so another version would give another verdict on the same tree. Where version 14
# cannot be had, the check is skipped and says why.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
. "$root/tools/sourcefiles.sh"
formatter=clang-format-14

if ! command -v "$formatter" >/dev/null; then
    if apt-cache show "$formatter" >/dev/null 2>&1; then
        tandrel_ensure_packages "$formatter"
    else
        echo "== format check skipped: this release has no $formatter, and other versions format differently"
        exit 0
    fi
fi

mapfile -t files < <(tandrel_source_files "$root")
cd "$root"
if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format says ($formatter):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Run: bash tools/check-format.sh --fix" >&2
    exit 1
fi
echo "== format: ${#files[@]} files as .clang-format says"
