# SPDX-License-Identifier: MIT
# Who packages this build, as "Name <address>": the Debian package's Maintainer, the signer of
# its changelog and the metainfo's update_contact. Never made up: the packager's DEBFULLNAME and
# DEBEMAIL (or NAME and EMAIL), read as Debian's own tools read them, else the author of the
# commit that is built.

set(TANDREL_MAINTAINER "" CACHE STRING
    "The packager as \"Name <address>\"; empty: DEBFULLNAME and DEBEMAIL, else the git author of the packaged commit")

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

        find_package(Git QUIET)
        set(author "")
        if(GIT_FOUND AND (address STREQUAL "" OR name STREQUAL ""))
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%an%n%ae
                WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
                OUTPUT_VARIABLE author OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
            if(failed)
                set(author "")
            endif()
            string(REPLACE "\n" ";" author "${author}")
        endif()
        list(LENGTH author parts)
        if(parts EQUAL 2)
            list(GET author 0 authorName)
            list(GET author 1 authorAddress)
            if(address STREQUAL "")
                set(name "${authorName}")
                set(address "${authorAddress}")
            elseif(name STREQUAL "")
                set(name "${authorName}")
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
