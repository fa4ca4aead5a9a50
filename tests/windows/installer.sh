#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs Tandrel with its installer under Wine, as a user would, and removes it again:
#   installer.sh WINE_RUN SETUP.exe FOLDER SAMPLE
# WINE_RUN is the build's wine-run.sh, FOLDER the portable folder the installer was made from.
# The install must put exactly that folder in place, with the Start-menu entry, the savegame's
# type, "Open with" and the entry in the list of installed programs; the installed TNR.exe, on
# a virtual display, must show the sample and write its repair on FixMe (Alt+F); and after the
# uninstaller nothing of it may be left, neither a file nor a registry value.
# Its own Wine prefix: no other test's files or keys mix with what is compared here.
# Exits 77 (skipped) where Xvfb or xdotool is missing.
set -euo pipefail

wine_run=$1
setup=$2
folder=$3
sample=$4

for tool in Xvfb xdotool iconv; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian's xvfb, xdotool)"
        exit 77
    fi
done

work=$(mktemp -d)
export TANDREL_WINEPREFIX=$work/prefix
xvfb_pid=
tnr_pid=
cleanup() {
    [ -z "$tnr_pid" ] || kill "$tnr_pid" 2>/dev/null || true
    "$wine_run" --stop
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Xvfb picks a free display number and writes it to the pipe once it accepts clients. The
# prefix is booted on it: the programs' windows are made by a desktop that Wine starts then.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 800x300x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r number <"$work/display"
export DISPLAY=:$number
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$wine_run" --boot

windows_path() { "$wine_run" cmd /c "echo $1" | tr -d '\r'; }
unix_path() { "$wine_run" winepath -u "$1" | tr -d '\r'; }
local_appdata=$(unix_path "$(windows_path '%LOCALAPPDATA%')")
start_menu=$(unix_path "$(windows_path '%APPDATA%')")/Microsoft/Windows/Start\ Menu/Programs
installed=$local_appdata/Programs/Tandrel
# What every Windows user has and a fresh Wine prefix lacks: the known folder of programs
# installed for the user, and the keys below which installers register.
mkdir -p "$local_appdata/Programs"
for key in 'HKCU\Software\Classes\Applications' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    "$wine_run" reg add "$key" /f >/dev/null
done

# What the prefix holds before: every file and folder, and the user's registry.
snapshot() {
    (cd "$TANDREL_WINEPREFIX/drive_c" && find . -path './users/*/Temp/~nsu*.tmp' -prune -o -print |
        LC_ALL=C sort) >"$work/$1.files"
    "$wine_run" reg export 'HKCU\Software' "$work/$1.reg.utf16" >/dev/null
    # Less Wine's own keys, which it keeps up to date as programs run (the mouse, say).
    iconv -f UTF-16 -t UTF-8 "$work/$1.reg.utf16" | tr -d '\r' |
        awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 } !wine' \
            >"$work/$1.reg"
}
snapshot before

"$wine_run" "$setup" /S || fail "the silent install ended with status $?"

# The files: the folder as it was made, and the uninstaller.
diff -r -x uninstall.exe "$folder" "$installed" || fail "the installed folder differs from the package's"
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe"
[ -f "$start_menu/Tandrel.lnk" ] || fail "no Start-menu entry Tandrel"

# The keys, as reg reads them back.
expect_value() {
    local key=$1 line=$2
    "$wine_run" reg query "$key" 2>/dev/null | tr -d '\r' | grep -qxF "    $line" ||
        fail "$key lacks: $line"
}
command='"C:\users\'"$(basename "$(dirname "$(dirname "$local_appdata")")")"'\AppData\Local\Programs\Tandrel\TNR.exe" "%1"'
classes='HKCU\Software\Classes'
expect_value "$classes\\.ess" '(Default)    REG_SZ    Tandrel.Savegame'
expect_value "$classes\\.ess\\OpenWithProgids" 'Tandrel.Savegame    REG_SZ    '
expect_value "$classes\\Tandrel.Savegame\\shell\\open\\command" "(Default)    REG_SZ    $command"
expect_value "$classes\\Applications\\TNR.exe\\shell\\open\\command" \
    "(Default)    REG_SZ    $command"
expect_value "$classes\\Applications\\TNR.exe\\SupportedTypes" '.ess    REG_SZ    '
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tandrel'
expect_value "$uninstall_key" 'DisplayName    REG_SZ    Tandrel'
expect_value "$uninstall_key" 'UninstallString    REG_SZ    "C:\users\'"$(basename "$(dirname "$(dirname "$local_appdata")")")"'\AppData\Local\Programs\Tandrel\uninstall.exe"'

# The installed window, with nothing but its own folder's DLLs, on a copy of the sample.
mkdir "$work/saves"
cp "$sample" "$work/saves/stuck.ess"
(cd "$work/saves" && TANDREL_WINEPATH='' exec "$wine_run" "$installed/TNR.exe" stuck.ess) \
    >"$work/tnr.log" 2>&1 &
tnr_pid=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --name '^Tandrel$' 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/tnr.log" >&2; fail "the installed TNR.exe showed no window"; }
# FixMe is enabled only once the byte is found; its key writes TNR_stuck.ess beside the sample.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f
for _ in $(seq 200); do
    [ -s "$work/saves/TNR_stuck.ess" ] && break
    sleep 0.1
done
[ -s "$work/saves/TNR_stuck.ess" ] || { cat "$work/tnr.log" >&2; fail "FixMe wrote no copy"; }
# One byte differs, and it holds the preset, 0x40 (octal 100).
changes=$(cmp -l "$work/saves/stuck.ess" "$work/saves/TNR_stuck.ess" || true)
[ "$(wc -l <<<"$changes")" -eq 1 ] && [ "$(awk '{print $3}' <<<"$changes")" = 100 ] ||
    fail "the copy differs from the sample otherwise than in one byte set to 0x40: $changes"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do
    kill -0 "$tnr_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$tnr_pid" 2>/dev/null && fail "the window did not close on Alt+F4"
tnr_pid=
rm -rf "$work/saves"

# The uninstaller runs on from a copy in the temporary folder and returns at once: wait for it
# to remove its own folder.
"$wine_run" "$installed/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
for _ in $(seq 300); do
    [ -e "$installed" ] || break
    sleep 0.1
done
[ -e "$installed" ] && fail "the uninstaller left $installed"
# That copy is deleted on the next start of Windows, as NSIS's uninstallers do: restart. Wine
# then deletes the copy but leaves its empty folder, which Windows removes with it, so that
# folder (~nsuN.tmp in the user's temporary folder) alone is not compared below.
sleep 1
"$wine_run" wineboot --restart >/dev/null 2>&1

snapshot after
diff "$work/before.files" "$work/after.files" || fail "files are left, or gone, after the uninstall"
diff "$work/before.reg" "$work/after.reg" || fail "registry values are left, or gone, after the uninstall"
echo "PASS: installed, run, repaired and uninstalled without a trace"
