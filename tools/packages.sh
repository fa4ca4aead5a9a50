# SPDX-License-Identifier: MIT
# Sourced by the build and test commands: installs the Debian packages that are missing.
# Safe to run again: it asks apt only when something is missing.

tandrel_ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# python3 draws the pictures into C++ at build time (tools/make_pictures.py).
TANDREL_BUILD_PACKAGES=(cmake ninja-build g++ python3 qt6-base-dev fonts-dejavu-core fonts-liberation)
# What the tests of the installed tree run: the desktop entry's and the metainfo's validators,
# the MIME and desktop databases, xdg-mime and man; the window's styles that Debian ships for
# Qt 6 besides Qt's own (Adwaita light and dark, qt6ct's), and Qt's own translations, which the
# window loads for Qt's dialogs and boxes; the C library's locale sources and translations, from
# which a test makes a German locale to read the command line's system messages in; and zsh and
# fish, in which the command line's completions for them are tried.
TANDREL_TEST_PACKAGES=(desktop-file-utils appstream shared-mime-info xdg-utils man-db
    adwaita-qt6 qt6ct qt6-translations-l10n locales libc-l10n zsh fish)
# What CPack needs for the Debian package: dpkg-shlibdeps, and file to find the programs.
TANDREL_PACKAGE_PACKAGES=(dpkg-dev file)
# What tools/check-package.sh adds: the clones it builds from, and Debian's package checker.
TANDREL_CHECK_PACKAGE_PACKAGES=(git lintian)
# What the README's screenshot is taken with: a virtual display and a window grabber.
TANDREL_SCREENSHOT_PACKAGES=(xvfb x11-utils imagemagick)
# clang with its libFuzzer and sanitizer runtimes, for fuzz/run and the test command's fuzz step.
TANDREL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
