# SPDX-License-Identifier: MIT
# Run by CPack after it has installed the package's files: strips the programs as Debian's
# dh_strip does, which also drops the compiler's .comment and the .note section.

file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
if(NOT programs)
    message(FATAL_ERROR "No programs to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_TANDREL_STRIP} --remove-section=.comment
                            --remove-section=.note ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
