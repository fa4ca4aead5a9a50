# SPDX-License-Identifier: MIT
# tandrel_add_pictures(TARGET SET)
# Draws a set of the program's pictures with tools/make_pictures.py into C++ in the build tree
# and compiles them into TARGET, whose sources include them as "<SET>pictures.h".
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(tandrel_add_pictures target set)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    set(script ${TANDREL_SOURCE_ROOT}/tools/make_pictures.py)
    add_custom_command(
        OUTPUT ${folder}/${set}pictures.h ${folder}/${set}pictures.cpp
        COMMAND Python3::Interpreter ${script} --sources ${folder} --set ${set}
        DEPENDS ${script}
        COMMENT "Drawing the ${set}'s pictures"
        VERBATIM)
    target_sources(${target} PRIVATE ${folder}/${set}pictures.h ${folder}/${set}pictures.cpp)
    target_include_directories(${target} PUBLIC ${folder})
endfunction()
