#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of Tandrel from a Release build:
#   bash tools/package.sh
# and leaves it as build/package/tandrel_<version>_<architecture>.deb. Installs the Debian
# packages it lacks first.
#
# The package is built as Debian builds its own: with the compiler and linker flags of
# dpkg-buildflags (hardened: fortified functions, stack protector, read-only relocations bound
# at start), its programs stripped, and every time in it set to SOURCE_DATE_EPOCH, by default
# the time of the commit that is built, so that two builds of one commit give the same bytes.
# Its Maintainer is the packager: DEBFULLNAME and DEBEMAIL, else that commit's author.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_PACKAGE_PACKAGES[@]}"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "package.sh: not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH

# Debian's flags, all hardening features on. Paths are written relative to the source, so the
# folder it is built in leaves no trace; CMake reads no CPPFLAGS, so they join the compiler's.
# The optimisation is Debian's too: the Release type adds only NDEBUG.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { (cd "$root" && dpkg-buildflags --get "$1"); }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ldflags=$(flags LDFLAGS)

dir=$root/build/package
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" --parallel "${TANDREL_JOBS:-$(nproc)}" --target TNR tandrel
# Files are packaged with the permissions the install gives them, whatever the umask.
(cd "$dir" && umask 022 && cpack -G DEB)
ls "$dir"/tandrel_*.deb
