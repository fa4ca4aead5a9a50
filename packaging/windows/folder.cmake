# SPDX-License-Identifier: MIT
# Gathers the portable Windows folder: run by the build as
#   cmake -DFOLDER=... -DSTRIP=... -DWINDOW=TNR.exe -DCOMMAND_LINE=tandrel.exe -DQT_PREFIX=...
#         -DRUNTIME=... -DFACES=... -DNOTICES=... -DNSIS_LISTS=... -DCOMMIT_TIME=...
#         -P folder.cmake
# RUNTIME, FACES and NOTICES are lists with | between their items.
# Everything a Windows machine needs to start both programs lies in it, with no other Qt and
# no compiler installed: Qt's DLLs, its platform and style plugins, the compiler's runtime and
# the narrow face. It writes the installer's lists of files to install and to remove, so that
# the uninstaller removes exactly what the installer put there.

foreach(list RUNTIME FACES NOTICES)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})

# Stripped: symbol tables serve only a debugger, and the folder ships. strip writes
# SOURCE_DATE_EPOCH as each file's link time, so that it is the zip's time too: the commit's
# unless the build is given one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${COMMIT_TIME})
endif()
function(copy_stripped source destination)
    get_filename_component(dir ${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${STRIP} --strip-unneeded -o ${destination} ${source}
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(program ${WINDOW} ${COMMAND_LINE})
    get_filename_component(name ${program} NAME)
    copy_stripped(${program} ${FOLDER}/${name})
endforeach()
foreach(library Qt6Core Qt6Gui Qt6Widgets)
    copy_stripped(${QT_PREFIX}/bin/${library}.dll ${FOLDER}/${library}.dll)
endforeach()
# Qt looks for its plugins in these folders beside the program.
copy_stripped(${QT_PREFIX}/plugins/platforms/qwindows.dll ${FOLDER}/platforms/qwindows.dll)
copy_stripped(${QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll
    ${FOLDER}/styles/qwindowsvistastyle.dll)
foreach(library ${RUNTIME})
    get_filename_component(name ${library} NAME)
    copy_stripped(${library} ${FOLDER}/${name})
endforeach()

# FACES and NOTICES are lists of source=destination pairs, the destination in the folder.
foreach(pair ${FACES} ${NOTICES})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 destination)
    get_filename_component(dir ${FOLDER}/${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${source} ${FOLDER}/${destination} ONLY_IF_DIFFERENT)
endforeach()

# The installer's lists, in one fixed order so that two builds give the same installer.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(dirs "")
set(current "-")
foreach(file ${files})
    get_filename_component(dir "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_dir "${dir}")
    if(NOT dir STREQUAL current)
        if(dir STREQUAL "")
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
            list(APPEND dirs "${windows_dir}")
        endif()
        set(current "${dir}")
    endif()
    string(APPEND install "File \"${FOLDER}/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs)
list(REVERSE dirs)
foreach(dir ${dirs})
    string(APPEND uninstall "RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
file(WRITE ${NSIS_LISTS}/install-files.nsh "${install}")
file(WRITE ${NSIS_LISTS}/uninstall-files.nsh "${uninstall}")
