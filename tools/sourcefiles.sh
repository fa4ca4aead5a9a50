# SPDX-License-Identifier: MIT
# Sourced by the source checks: lists the project's C++ files, one a line, relative to the root.
# It reads the folders rather than asking git, so the checks run in a copy without git too.
tandrel_source_files() {
    (cd "$1" && find bench cli controls core fuzz tests toolkit ui \
        -path fuzz/corpus -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort)
}
