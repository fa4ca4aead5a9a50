# SPDX-License-Identifier: MIT
# Zips the Windows folder as its own top folder:
#   cmake -DFOLDER=... -DZIP=... -DCOMMIT_TIME=... -P zip.cmake
# The same folder gives the same bytes: the entries in one sorted order, and every time in the
# zip SOURCE_DATE_EPOCH (from the environment, else COMMIT_TIME), written as UTC.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${COMMIT_TIME})
endif()
string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)
# A zip keeps local times; these are read as UTC wherever the build runs.
set(ENV{TZ} UTC)

get_filename_component(parent ${FOLDER} DIRECTORY)
# Files only: an archived folder would be taken whole, in the order the file system gives.
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${parent} ${FOLDER}/*)
list(SORT entries)
# The modes the zip keeps do not depend on the umask of the build.
foreach(entry ${entries})
    if(entry MATCHES "\\.(exe|dll)$")
        file(CHMOD ${parent}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${parent}/${entry} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
            WORLD_READ)
    endif()
endforeach()
list(JOIN entries "\n" listing)
file(WRITE ${ZIP}.files "${listing}\n")
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=${mtime}
        --files-from=${ZIP}.files
    WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP}.files)
