# SPDX-License-Identifier: MIT
# LICENSE is the one home of the copyright line: the programs' --version, the manual pages and
# the Debian package's copyright file take it from there.

set(TANDREL_LICENSE_FILE ${CMAKE_CURRENT_LIST_DIR}/../LICENSE)
file(STRINGS ${TANDREL_LICENSE_FILE} TANDREL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT TANDREL_COPYRIGHT MATCHES "^Copyright \\([cC]\\) (.+)$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
# "2026 The Tandrel developers", as a copyright file's Copyright field holds it.
set(TANDREL_COPYRIGHT_NOTICE "${CMAKE_MATCH_1}")
# "The Tandrel developers", the metainfo's developer.
string(REGEX REPLACE "^[-0-9, ]+ " "" TANDREL_COPYRIGHT_HOLDER "${TANDREL_COPYRIGHT_NOTICE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TANDREL_LICENSE_FILE})

# Writes the copyright file of the Debian package in Debian's machine-readable format: the whole
# project under the licence text of LICENSE, which Debian calls Expat.
function(tandrel_write_debian_copyright output)
    file(READ ${TANDREL_LICENSE_FILE} licence)
    string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" licence "${licence}")
    string(REGEX REPLACE "\n+$" "" licence "${licence}")
    string(REPLACE "\n\n" "\n.\n" licence "${licence}")
    string(REPLACE "\n" "\n " licence "${licence}")
    set(source "")
    if(NOT TANDREL_HOMEPAGE_URL STREQUAL "")
        set(source "Source: ${TANDREL_HOMEPAGE_URL}\n")
    endif()
    file(WRITE ${output}.new
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: Tandrel\n"
        "${source}"
        "\n"
        "Files: *\n"
        "Copyright: ${TANDREL_COPYRIGHT_NOTICE}\n"
        "License: Expat\n"
        " ${licence}\n")
    file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
    file(REMOVE ${output}.new)
endfunction()
