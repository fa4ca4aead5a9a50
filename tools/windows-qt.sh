#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows (mingw-w64) once, from Debian's own source
# package of the Qt that the Linux build uses, into a cache folder named by
# its version and configure line. Prints that folder on the last line.
#
# The machine's package sources are left as they are: the deb-src entry and
# the package lists it needs live in a private apt state folder in the cache.
#
#   TANDREL_QT_JOBS   parallel jobs for the Qt build (default 8)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tandrel
jobs=${TANDREL_QT_JOBS:-8}
toolchain_source=$here/cmake/mingw-w64-x86_64.cmake

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}

options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_pkg_config=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_libb2=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_androiddeployqt=OFF
    # Debian's tarball drops src/3rdparty/wintab, which tablet events need.
    -DFEATURE_tabletevent=OFF
)
# The toolchain's own settings (compilers, linker flags) count as part of
# the configure line: a changed toolchain is a different Qt.
hash=$( { printf '%s\n' "$debian_version" "${options[@]}"; \
          grep -v '^#' "$toolchain_source"; } | sha256sum | cut -c1-10)
name=qt-$qt_version-mingw-$hash
final=$cache/$name

if [ -x "$final/bin/qt-cmake" ]; then
    echo "$final"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
flock 9
if [ -x "$final/bin/qt-cmake" ]; then
    echo "$final"
    exit 0
fi

# Source: Debian's package, with Debian's patches applied.
source_dir=$cache/src/qt6-base-$debian_version
if [ ! -f "$source_dir/.complete" ]; then
    command -v dpkg-source >/dev/null || apt-get install -y -q dpkg-dev >&2
    apt_state=$cache/apt
    rm -rf "$apt_state" "$cache/src"
    mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" \
        "$apt_state/sources.list.d" "$cache/src"
    # The machine's own mirrors and suites, as source entries, in the private state only.
    : >"$apt_state/sources.list"
    [ ! -f /etc/apt/sources.list ] ||
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_state/sources.list"
    for file in /etc/apt/sources.list.d/*.list; do
        if [ -f "$file" ]; then
            sed -n 's/^deb /deb-src /p' "$file" >>"$apt_state/sources.list"
        fi
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        if [ -f "$file" ]; then
            sed -E 's/^Types:.*/Types: deb-src/' "$file" \
                >"$apt_state/sources.list.d/$(basename "$file")"
        fi
    done
    apt_options=(
        -o "Dir::Etc::SourceList=$apt_state/sources.list"
        -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
        -o "Dir::State::Lists=$apt_state/lists"
        -o "Dir::Cache=$apt_state/cache"
    )
    apt-get "${apt_options[@]}" update -q >&2
    (cd "$cache/src" &&
        apt-get "${apt_options[@]}" source -q --download-only \
            "qt6-base=$debian_version" >&2 &&
        dpkg-source -x qt6-base_*.dsc "qt6-base-$debian_version" >&2)
    rm -rf "$cache/src"/qt6-base_* "$apt_state"
    touch "$source_dir/.complete"
fi

# Built aside and renamed when complete: a broken run leaves no folder that
# looks finished.
build=$cache/$name.build
partial=$cache/$name.partial
rm -rf "$build" "$partial"
toolchain=$cache/$name.toolchain.cmake
cp "$toolchain_source" "$toolchain"
start=$(date +%s)
cmake -S "$source_dir" -B "$build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$partial" >"$cache/$name.log" 2>&1 ||
    { tail -30 "$cache/$name.log" >&2; exit 1; }
cmake --build "$build" --parallel "$jobs" >>"$cache/$name.log" 2>&1 ||
    { tail -30 "$cache/$name.log" >&2; exit 1; }
cmake --install "$build" >>"$cache/$name.log" 2>&1 ||
    { tail -30 "$cache/$name.log" >&2; exit 1; }
# What the Windows packages say of the Qt they carry.
printf '%s\n' "${options[@]}" >"$partial/tandrel-configure-line.txt"
echo "$debian_version" >"$partial/tandrel-debian-version.txt"
mv "$partial" "$final"
rm -rf "$build"
echo "Qt $qt_version for Windows built in $(($(date +%s) - start)) s" >&2
echo "$final"
