# SPDX-License-Identifier: MIT
# The Windows build's tests run under Wine: every test program is started through
# wine-run.sh in the build tree (CTest's cross-compiling emulator), with a Wine prefix of the
# build's own.
find_program(TANDREL_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TANDREL_WINE wine64)
find_program(TANDREL_WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TANDREL_WINESERVER wineserver)
if(NOT TANDREL_WINE OR NOT TANDREL_WINESERVER)
    message(STATUS "Wine (wine64) not found: the Windows tests cannot run here")
    return()
endif()

set(TANDREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)

# Windows names a folder of this machine as Z: and the path with backslashes.
function(tandrel_wine_path out path)
    string(REPLACE "/" "\\" path "${path}")
    set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# Qt's DLLs, and the compiler's runtime DLLs where the compiler keeps them.
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE pthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(runtime_dir "${runtime}" DIRECTORY)
get_filename_component(pthread_dir "${pthread}" DIRECTORY)
set(wine_path "")
foreach(dir ${qt_prefix}/bin ${runtime_dir} ${pthread_dir})
    tandrel_wine_path(dir "${dir}")
    list(APPEND wine_path "${dir}")
endforeach()
list(JOIN wine_path ";" TANDREL_WINEPATH)
string(REPLACE "\\" "\\\\" TANDREL_WINEPATH "${TANDREL_WINEPATH}")

# The faces the window is laid out for, in one folder: the offscreen platform reads no other.
set(fontdir ${CMAKE_BINARY_DIR}/wine-fonts)
file(MAKE_DIRECTORY ${fontdir})
file(GLOB faces /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf
    /usr/share/fonts/truetype/liberation*/LiberationSansNarrow-*.ttf)
file(COPY ${faces} DESTINATION ${fontdir})
tandrel_wine_path(TANDREL_TEST_FONTDIR "${fontdir}")
string(REPLACE "\\" "\\\\" TANDREL_TEST_FONTDIR "${TANDREL_TEST_FONTDIR}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set(TANDREL_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TANDREL_WINE_RUN})
endif()
