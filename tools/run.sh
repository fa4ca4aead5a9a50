#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tandrel (Release) and starts it, passing on an optional savegame path:
#   bash tools/run.sh [savegame.ess]
# Installs the Debian packages it lacks first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}"

dir=$root/build/release
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel "${TANDREL_JOBS:-$(nproc)}" --target TNR tandrel
exec "$dir/ui/TNR" "$@"
