# SPDX-License-Identifier: MIT
# Sourced by the build and test commands: installs the Debian packages that are missing.
# Safe to run again: it asks apt only when something is missing.
#
# An entry "a|b" names one need that Debian releases meet with different packages: the first
# of them that the release has (in its package lists, or installed) is the one installed. The
# choice follows what the archive holds, not a release number, so a later release that keeps
# either name needs no change here.

tandrel_sudo=()
[ "$(id -u)" -eq 0 ] || tandrel_sudo=(sudo)
tandrel_lists_updated=

tandrel_apt() {
    "${tandrel_sudo[@]}" env DEBIAN_FRONTEND=noninteractive "$@"
}

tandrel_update_lists() {
    [ -n "$tandrel_lists_updated" ] && return 0
    tandrel_apt apt-get update -q
    tandrel_lists_updated=yes
}

tandrel_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Prints the first of the alternatives "a|b|..." that apt knows; fails when it knows none.
tandrel_first_known() {
    local alternative
    local IFS='|'
    for alternative in $1; do
        if apt-cache show --no-all-versions "$alternative" >/dev/null 2>&1; then
            echo "$alternative"
            return 0
        fi
    done
    return 1
}

tandrel_ensure_packages() {
    local missing=()
    local entry pkg
    for entry in "$@"; do
        pkg=$entry
        if [[ $entry == *'|'* ]]; then
            # A fresh system may have no package lists yet: read them before choosing.
            pkg=$(tandrel_first_known "$entry") ||
                { tandrel_update_lists && pkg=$(tandrel_first_known "$entry"); } || {
                echo "None of the packages ${entry//|/, } is available to apt" >&2
                return 1
            }
        fi
        tandrel_installed "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [ ${#tandrel_sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
        echo "Missing packages: ${missing[*]}; install them as root, or install sudo" >&2
        return 1
    fi
    echo "Installing missing packages: ${missing[*]}"
    tandrel_update_lists
    tandrel_apt apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# python3 draws the pictures into C++ at build time (tools/make_pictures.py). The displays'
# narrow face, Liberation Sans Narrow, has a package of its own since Debian 13; Debian 12 has
# it in fonts-liberation, whose later versions (Liberation 2) no longer carry it.
TANDREL_BUILD_PACKAGES=(cmake ninja-build g++ python3 qt6-base-dev fonts-dejavu-core
    'fonts-liberation-sans-narrow|fonts-liberation')
# What the tests of the installed tree run: the desktop entry's and the metainfo's validators,
# the MIME and desktop databases, xdg-mime and man; the window's styles that Debian ships for
# Qt 6 besides Qt's own (Adwaita light and dark, qt6ct's), and Qt's own translations, which the
# window loads for Qt's dialogs and boxes; the C library's locale sources and translations, from
# which a test makes a German locale to read the command line's system messages in; and zsh and
# fish, in which the command line's completions for them are tried.
TANDREL_TEST_PACKAGES=(desktop-file-utils appstream shared-mime-info xdg-utils man-db
    adwaita-qt6 qt6ct qt6-translations-l10n locales libc-l10n zsh fish)
# What the Debian source and binary packages are built with: the orig tarball is made from the
# commit with git; dpkg-buildpackage wants build-essential and runs debhelper, which uses
# dpkg-dev, file and the debugedit of the -dbgsym package; the metainfo is validated as
# lintian validates it (appstream).
TANDREL_PACKAGE_PACKAGES=(git build-essential debhelper dpkg-dev file appstream xz-utils)
# What tools/check-package.sh adds: Debian's package checker.
TANDREL_CHECK_PACKAGE_PACKAGES=(lintian)
# What the README's screenshot is taken with: a virtual display and a window grabber.
TANDREL_SCREENSHOT_PACKAGES=(xvfb x11-utils imagemagick)
# clang with its libFuzzer and sanitizer runtimes, for fuzz/run and the test command's fuzz
# step: libclang-rt-dev follows the release's default clang, as the clang package does.
TANDREL_FUZZ_PACKAGES=(clang libclang-rt-dev)
# What tools/windows.sh adds: the cross compiler with the posix thread model that Qt needs and
# its tools (windres, objdump, strip), Wine to run the tests, NSIS for the installer, icoutils to
# read the program files' resources back, dpkg-dev to unpack Qt's source package, and a virtual
# display with a key sender for the installed window's test.
TANDREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine nsis icoutils
    dpkg-dev xvfb xdotool)
