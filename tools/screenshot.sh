#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshot: the window with samples/stuck.ess loaded, on a virtual
# display, written to packaging/screenshot.png.
#   bash tools/screenshot.sh [output.png]
# Installs the Debian packages it lacks first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_SCREENSHOT_PACKAGES[@]}"
output=${1:-$root/packaging/screenshot.png}

dir=$root/build/release
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" --parallel "${TANDREL_JOBS:-$(nproc)}" --target TNR

work=$(mktemp -d)
xvfb_pid=
tnr_pid=
cleanup() {
    [ -z "$tnr_pid" ] || kill "$tnr_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 800x300x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r number <"$work/display"
export DISPLAY=:$number
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A copy of the sample, so that the shown paths are short and the same on every machine.
mkdir "$work/saves"
cp "$root/samples/stuck.ess" "$work/saves/stuck.ess"
(cd "$work/saves" && exec env LC_ALL=C.UTF-8 "$dir/ui/TNR" stuck.ess) >"$work/tnr.log" 2>&1 &
tnr_pid=$!

window=
for _ in $(seq 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Tandrel": \("TNR"/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "the window did not come up" >&2
    cat "$work/tnr.log" >&2
    exit 1
fi
# Let the window draw itself before it is taken.
sleep 1
import -window "$window" "$output"
echo "$output"
