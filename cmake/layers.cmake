# SPDX-License-Identifier: MIT
# The folder layers and their check, run by every build (cmake -P, see the top CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
#
# Each unit lists the units its files may include, and may list only units above it in this
# table, so the table itself has no cycle. A file may always include its own unit. Tests
# (any tests/ folder) and bench/ are leaves: they may include anything. The README's layout
# table says the same in words.
set(units
    platform
    common
    telop
    kiosk
    input
    printing
    videocall
    settings_editor
    conference
    kiosk/window
    apps
    tools)
set(allowed_platform "")
set(allowed_common platform)
set(allowed_telop common platform)
set(allowed_kiosk common platform)
set(allowed_input kiosk common platform)
set(allowed_printing kiosk common platform)
set(allowed_videocall kiosk common platform)
set(allowed_settings_editor videocall telop kiosk common platform)
set(allowed_conference platform)
set(allowed_kiosk/window settings_editor videocall printing input kiosk telop common platform)
set(allowed_apps kiosk/window conference settings_editor videocall printing input kiosk telop common platform)
set(allowed_tools kiosk common platform)

# The unit of a path from the source root: the longest unit that is a prefix of it.
function(unit_of path out)
    set(found "")
    foreach(unit IN LISTS units)
        string(LENGTH "${unit}/" n)
        string(SUBSTRING "${path}" 0 ${n} head)
        string(LENGTH "${found}" found_length)
        if(head STREQUAL "${unit}/" AND n GREATER found_length)
            set(found ${unit})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The table: every allowed unit stands above the one that allows it.
set(seen "")
foreach(unit IN LISTS units)
    foreach(lower IN LISTS allowed_${unit})
        if(NOT lower IN_LIST seen)
            message(FATAL_ERROR "cmake/layers.cmake: ${unit} may not use ${lower}: ${lower} must stand above it in the table")
        endif()
    endforeach()
    list(APPEND seen ${unit})
endforeach()

set(errors "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/platform/* ${SOURCE_DIR}/common/* ${SOURCE_DIR}/telop/* ${SOURCE_DIR}/kiosk/*
    ${SOURCE_DIR}/input/* ${SOURCE_DIR}/printing/* ${SOURCE_DIR}/videocall/*
    ${SOURCE_DIR}/settings_editor/* ${SOURCE_DIR}/conference/* ${SOURCE_DIR}/apps/*
    ${SOURCE_DIR}/tools/*)
foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.(h|cpp)$" OR file MATCHES "(^|/)tests/")
        continue()
    endif()
    unit_of("${file}" unit)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
        if(NOT header MATCHES "/")
            continue() # the file's own folder
        endif()
        unit_of("${header}" target)
        if(target STREQUAL "" OR target STREQUAL unit OR target IN_LIST allowed_${unit})
            continue()
        endif()
        string(APPEND errors "  ${file}: #include \"${header}\" (${unit} may not use ${target})\n")
    endforeach()
endforeach()

if(errors)
    message(FATAL_ERROR "Includes against the folder layers (cmake/layers.cmake):\n${errors}")
endif()
file(TOUCH ${STAMP})
