# SPDX-License-Identifier: MIT
# lumikio_fuzz_test(NAME PROGRAM MAX_LEN DESCRIPTION SOURCES ...) — a libFuzzer program run
# as a test that fuzzes for a bounded time, its seeds in the calling folder's seeds/. The
# project compiles with g++ and libFuzzer needs clang: the program is compiled by clang++ in a
# custom command from the same sources, against the same Qt. Without a clang that links
# libFuzzer programs (probed once), the fuzz tests are left out and the build goes on.
function(lumikio_fuzz_test)
    cmake_parse_arguments(F "" "NAME;PROGRAM;MAX_LEN;DESCRIPTION" "SOURCES" ${ARGN})
    if(NOT DEFINED LUMIKIO_FUZZ_AVAILABLE)
        find_program(LUMIKIO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
        set(available FALSE)
        if(LUMIKIO_CLANGXX)
            set(probe_dir ${PROJECT_BINARY_DIR}/fuzz_probe)
            file(WRITE ${probe_dir}/probe.cpp
                "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
            execute_process(
                COMMAND ${LUMIKIO_CLANGXX} -fsanitize=fuzzer,address,undefined
                        ${probe_dir}/probe.cpp -o ${probe_dir}/probe
                RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
            if(probe_result EQUAL 0)
                set(available TRUE)
            endif()
        endif()
        set(LUMIKIO_FUZZ_AVAILABLE ${available} CACHE INTERNAL "clang++ links libFuzzer programs")
    endif()
    if(NOT LUMIKIO_FUZZ_AVAILABLE)
        message(STATUS "no clang++ that links libFuzzer programs: ${F_NAME} is not built")
        return()
    endif()

    set(fuzz_bin ${CMAKE_CURRENT_BINARY_DIR}/bin/${F_PROGRAM})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin)
    set(qt_includes "$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>")
    add_custom_command(
        OUTPUT ${fuzz_bin}
        COMMAND ${LUMIKIO_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
                -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII
                -I${PROJECT_SOURCE_DIR} "-I$<JOIN:${qt_includes},;-I>"
                ${F_SOURCES} $<TARGET_FILE:Qt6::Core> -o ${fuzz_bin}
        DEPENDS ${F_SOURCES}
        COMMAND_EXPAND_LISTS
        COMMENT "Building the ${F_DESCRIPTION} fuzzer with clang"
        VERBATIM)
    add_custom_target(${F_NAME} ALL DEPENDS ${fuzz_bin})

    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${F_NAME}
        COMMAND ${fuzz_bin} -max_total_time=30 -max_len=${F_MAX_LEN} -timeout=10
                -rss_limit_mb=2048 ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
    set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 120)
endfunction()
