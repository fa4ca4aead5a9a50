#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages of a commit as a distribution would:
#   bash tools/check-package.sh [COMMIT]     (default: HEAD; uncommitted changes are not built)
# Builds the source and binary packages twice with tools/package.sh, from two fresh clones of
# the commit in different folders and under different umasks, and requires every file of the
# two builds but the .buildinfo and .changes (which name the build's own folder and time) to be
# byte-identical; then runs lintian -i -I --pedantic on the .changes, that is on the source
# package, the .deb and its -dbgsym, and fails on any error or warning. Exits with 0 when both
# hold. Takes a few minutes: two clean Release builds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_PACKAGE_PACKAGES[@]}" \
    "${TANDREL_CHECK_PACKAGE_PACKAGES[@]}"

commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tandrel-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

build() { # build NAME UMASK: the package of the commit, built in a clone of its own
    local clone=$work/$1
    git clone --quiet --no-local --no-checkout "$root" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    (umask "$2" && env -u SOURCE_DATE_EPOCH bash "$clone/tools/package.sh" >"$work/$1.log" 2>&1) || {
        cat "$work/$1.log" >&2
        echo "check-package.sh: the build in $clone failed" >&2
        exit 1
    }
    echo "$clone/build/package"
}

echo "Building $commit twice..."
first=$(build first 022)
second=$(build second-build 027)

status=0
for file in "$first"/*; do
    name=$(basename "$file")
    case $name in *.buildinfo | *.changes) continue ;; esac
    if cmp -s "$file" "$second/$name"; then
        echo "Reproducible: $name, sha256 $(sha256sum <"$file" | cut -d' ' -f1)"
    else
        status=1
        echo "NOT reproducible: the two builds' $name differ" >&2
        if [[ $name == *.deb ]] && ! command -v diffoscope >/dev/null; then
            for deb in "$file" "$second/$name"; do
                mkdir -p "$deb.x" && (cd "$deb.x" && ar x "$deb" && for t in *.tar.*; do
                    tar -tvf "$t" --full-time >"$t.list" && mkdir "${t%%.*}" &&
                        tar -xf "$t" -C "${t%%.*}"
                done)
            done
            diff -r "$file.x" "$second/$name.x" >&2 || true
        elif command -v diffoscope >/dev/null; then
            diffoscope "$file" "$second/$name" >&2 || true
        fi
    fi
done
[ "$(ls "$first" | grep -c '\.deb$')" -eq 2 ] || {
    status=1
    echo "check-package.sh: expected the .deb and its -dbgsym in $first" >&2
}

echo "lintian -i -I --pedantic:"
lintian -i -I --pedantic "$first"/*.changes | tee "$work/lintian.txt"
if grep -q '^[EW]: ' "$work/lintian.txt"; then
    echo "check-package.sh: lintian reports errors or warnings" >&2
    status=1
fi
exit $status
