# SPDX-License-Identifier: MIT
# Who packages this build, as "Name <address>": the Debian package's Maintainer, the signer of
# its changelog and the metainfo's update_contact. Never made up: the packager's DEBFULLNAME and
# DEBEMAIL (or NAME and EMAIL), read as Debian's own tools read them, else the author of the
# commit that is built.

set(TANDREL_MAINTAINER "" CACHE STRING
    "The packager as \"Name <address>\"; empty: DEBFULLNAME and DEBEMAIL, else the git author of the packaged commit")

# The source whose commit is packaged.
set(TANDREL_PACKAGED_SOURCE ${CMAKE_CURRENT_LIST_DIR}/..)

# Sets out to "Name <address>", or to "" when nothing names the packager.
function(tandrel_find_maintainer out)
    set(maintainer "${TANDREL_MAINTAINER}")
    if(maintainer STREQUAL "")
        set(name "$ENV{DEBFULLNAME}")
        if(name STREQUAL "")
            set(name "$ENV{NAME}")
        endif()
        set(address "$ENV{DEBEMAIL}")
        if(address STREQUAL "")
            set(address "$ENV{EMAIL}")
        endif()
        # DEBEMAIL may name the packager too: "Name <address>".
        if(address MATCHES "^(.*[^ ]) *<([^>]+)>$")
            if(name STREQUAL "")
                set(name "${CMAKE_MATCH_1}")
            endif()
            set(address "${CMAKE_MATCH_2}")
        endif()

        if(NOT address STREQUAL "" AND name STREQUAL "")
            # As dch does: the full name of the user's account.
            execute_process(COMMAND id -un OUTPUT_VARIABLE user
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            execute_process(COMMAND getent passwd "${user}" OUTPUT_VARIABLE account
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            string(REPLACE ":" ";" account "${account}")
            list(LENGTH account fields)
            if(fields GREATER 4)
                list(GET account 4 gecos)
                string(REGEX REPLACE ",.*$" "" name "${gecos}")
            endif()
            if(name STREQUAL "")
                message(WARNING "DEBEMAIL names no packager: set DEBFULLNAME too")
            endif()
        elseif(address STREQUAL "")
            find_package(Git QUIET)
            if(GIT_FOUND)
                execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%an%n%ae
                    WORKING_DIRECTORY ${TANDREL_PACKAGED_SOURCE}
                    OUTPUT_VARIABLE author OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
                if(NOT failed AND author MATCHES "^([^\n]+)\n([^\n]+)$")
                    set(name "${CMAKE_MATCH_1}")
                    set(address "${CMAKE_MATCH_2}")
                endif()
            endif()
        endif()
        if(NOT name STREQUAL "" AND NOT address STREQUAL "")
            set(maintainer "${name} <${address}>")
        endif()
    endif()
    if(NOT maintainer STREQUAL "" AND NOT maintainer MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
        message(WARNING "The packager \"${maintainer}\" is not \"Name <address>\"")
        set(maintainer "")
    endif()
    set(${out} "${maintainer}" PARENT_SCOPE)
endfunction()
