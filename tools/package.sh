#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian source and binary packages of the checked-out commit, as Debian builds its
# own:
#   bash tools/package.sh
# and leaves them in build/package/: the orig tarball tandrel_<version>.orig.tar.xz (the commit
# without debian/), the source package (.dsc and .debian.tar.xz), tandrel_<version>-<revision>_
# <architecture>.deb with its -dbgsym package, and the .changes and .buildinfo that list them.
# Installs the Debian packages it lacks first. Uncommitted changes are not built.
#
# dpkg-buildpackage -us -uc builds them from debian/ with debhelper: Debian's hardened compiler
# and linker flags (dpkg-buildflags), the programs stripped into the -dbgsym package, and every
# time in them set to SOURCE_DATE_EPOCH, by default the date of debian/changelog's top entry, so
# that two builds of one commit give the same bytes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/packages.sh"
tandrel_ensure_packages "${TANDREL_BUILD_PACKAGES[@]}" "${TANDREL_PACKAGE_PACKAGES[@]}"

commit=$(git -C "$root" rev-parse --verify --quiet 'HEAD^{commit}') || {
    echo "package.sh: $root is not a git checkout: the orig tarball is made from a commit" >&2
    exit 1
}

# The upstream version is the project's; debian/changelog adds the Debian revision to it.
version=$(git -C "$root" show "$commit:CMakeLists.txt" |
    sed -n 's/^project(Tandrel VERSION \([^ ]*\) .*/\1/p')
debian_version=$(cd "$root" && dpkg-parsechangelog -SVersion)
if [ "${debian_version%-*}" != "$version" ]; then
    echo "package.sh: debian/changelog's $debian_version is not of version $version:" \
        "add an entry for it" >&2
    exit 1
fi

dir=$root/build/package
rm -rf "$dir"
mkdir -p "$dir"
# Files get the modes the commit gives them, whatever the umask; git archive writes the
# commit's time into the tarball, and xz adds none of its own.
git -C "$root" archive --format=tar --prefix="tandrel-$version/" "$commit" -- . ':!debian' |
    xz -6 -T1 >"$dir/tandrel_$version.orig.tar.xz"
git -C "$root" archive --format=tar --prefix="tandrel-$version/" "$commit" | tar -x -C "$dir"

(cd "$dir/tandrel-$version" && umask 022 &&
    DEB_BUILD_OPTIONS="parallel=${TANDREL_JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc)
rm -rf "$dir/tandrel-$version"
ls "$dir"/*.dsc "$dir"/*.deb
