#!/usr/bin/env bash
# Builds the Debian package of Tandrel from a Release build:
#   bash tools/package.sh
# and leaves it as build/package/tandrel_<version>_<architecture>.deb. Installs the Debian
# packages it lacks first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_PACKAGE_PACKAGES[@]}"

dir=$root/build/package
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel "${TANDREL_JOBS:-$(nproc)}" --target TNR tandrel
(cd "$dir" && cpack -G DEB)
ls "$dir"/tandrel_*.deb
