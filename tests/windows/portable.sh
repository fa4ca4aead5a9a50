#!/bin/bash
# SPDX-License-Identifier: MIT
# Unzips the portable package and runs it under Wine with nothing but its own folder's DLLs:
#   portable.sh WINE_RUN PYTHON ZIP SAMPLE
# Both programs must start from the unzipped folder, and its tandrel.exe must repair a copy of
# the sample exactly: one byte changed, to the preset 0x40.
set -euo pipefail

wine_run=$1
python=$2
zip=$3
sample=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$python" -m zipfile -e "$zip" "$work/unzipped"
folder=$work/unzipped/Tandrel
[ -d "$folder" ] || fail "the zip holds no folder Tandrel"
export TANDREL_WINEPATH=''

for program in TNR tandrel; do
    version=$("$wine_run" "$folder/$program.exe" --version | tr -d '\r' | head -1) ||
        fail "$program.exe --version ended with status $?"
    [[ "$version" == "$program "* ]] || fail "$program.exe --version said: $version"
done

mkdir "$work/saves"
cp "$sample" "$work/saves/stuck.ess"
(cd "$work/saves" && "$wine_run" "$folder/tandrel.exe" fix stuck.ess) ||
    fail "tandrel.exe fix ended with status $?"
changes=$(cmp -l "$work/saves/stuck.ess" "$work/saves/TNR_stuck.ess" || true)
[ "$(wc -l <<<"$changes")" -eq 1 ] && [ "$(awk '{print $3}' <<<"$changes")" = 100 ] ||
    fail "the copy differs from the sample otherwise than in one byte set to 0x40: $changes"
echo "PASS: the unzipped folder runs on its own and repairs the sample"
