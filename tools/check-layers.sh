#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a file includes a header of a layer above its own:
#   bash tools/check-layers.sh
# Arrows point only downwards:
#   ui -> controls, toolkit/widgets, core;  cli -> core;  controls -> toolkit/widgets;
#   core -> toolkit/core;  toolkit/widgets -> toolkit/core;  fuzz -> core, tests/fixtures
# and each layer may use all that lies below the layers it points to. "tandrel/" holds the
# generated version and name headers, which every layer may read; the compiled-in pictures are
# the widgets' and the window's own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/sourcefiles.sh"

declare -A allowed=(
    [toolkit/core]="toolkit/core tandrel"
    [toolkit/widgets]="toolkit/widgets toolkit/core tandrel toolkitpictures.h"
    [controls]="controls toolkit/widgets toolkit/core tandrel"
    [core]="core toolkit/core tandrel"
    [cli]="cli core toolkit/core tandrel"
    [ui]="ui controls toolkit/widgets core toolkit/core tandrel windowpictures.h"
    [fuzz]="fuzz core toolkit/core tests/fixtures tandrel"
)

layer_of() { # the layer a file belongs to, or nothing for tests and benchmarks
    case $1 in
    toolkit/core/*) echo toolkit/core ;;
    toolkit/widgets/*) echo toolkit/widgets ;;
    controls/* | core/* | cli/* | ui/* | fuzz/*) echo "${1%%/*}" ;;
    esac
}

may_include() { # may_include LAYER HEADER
    local prefix
    for prefix in ${allowed[$1]}; do
        case $2 in "$prefix" | "$prefix"/*) return 0 ;; esac
    done
    return 1
}

climbing=()
while read -r file; do
    layer=$(layer_of "$file")
    [ -n "$layer" ] || continue
    while IFS=: read -r line header; do
        may_include "$layer" "$header" || climbing+=("$file:$line: $layer includes \"$header\"")
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$file" |
        sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(tandrel_source_files "$root")

if [ ${#climbing[@]} -gt 0 ]; then
    echo "Includes that climb a layer:" >&2
    printf '  %s\n' "${climbing[@]}" >&2
    exit 1
fi
echo "== layers: no include climbs"
