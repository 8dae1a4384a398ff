# Included by the main build. When clang and its fuzzer runtime are installed, the fuzz targets of
# fuzz/ are built in a build of their own (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# <build>/fuzz, and each is registered with ctest as a short run over seeds from content/. Without
# clang nothing happens: the main build and its tests do not depend on it.
include(ExternalProject)
include(ProcessorCount)

find_program(CREWFALL_CLANGXX NAMES clang++ clang++-14)
find_program(CREWFALL_CLANG NAMES clang clang-14)
set(CREWFALL_FUZZ_SECONDS 12 CACHE STRING "Seconds each fuzz target runs under ctest")

set(_probe_ok FALSE)
if(CREWFALL_CLANGXX AND CREWFALL_CLANG)
  set(_probe ${PROJECT_BINARY_DIR}/fuzz-probe.cpp)
  file(WRITE ${_probe}
       "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${CREWFALL_CLANGXX} -fsanitize=fuzzer,address,undefined ${_probe}
            -o ${PROJECT_BINARY_DIR}/fuzz-probe
    RESULT_VARIABLE _probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(_probe_rc EQUAL 0)
    set(_probe_ok TRUE)
  endif()
endif()

if(NOT _probe_ok)
  message(STATUS "Fuzz targets: not built (clang++ with libFuzzer and the sanitizers not found; "
                 "install clang and libclang-rt-14-dev)")
  return()
endif()
message(STATUS "Fuzz targets: built with ${CREWFALL_CLANGXX} in ${PROJECT_BINARY_DIR}/fuzz")

# The sub-build runs next to the main one: a share of the machine, not all of it.
ProcessorCount(_cores)
math(EXPR _jobs "(${_cores} + 1) / 2")
if(_jobs GREATER 4)
  set(_jobs 4)
endif()
if(_jobs LESS 1)
  set(_jobs 1)
endif()
set(CREWFALL_FUZZ_JOBS ${_jobs} CACHE STRING "Parallel jobs of the fuzz targets' build")

set(CREWFALL_FUZZ_DIR ${PROJECT_BINARY_DIR}/fuzz)
ExternalProject_Add(crewfall_fuzz
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CREWFALL_FUZZ_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_C_COMPILER=${CREWFALL_CLANG} -DCMAKE_CXX_COMPILER=${CREWFALL_CLANGXX}
             # -O1 with line tables: the sanitizers' reports keep their file and line, and the
             # second compile of the engine costs a fifth less than a full optimised debug build.
             -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG"
             "-DCMAKE_C_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" -DCREWFALL_FUZZ=ON -DCREWFALL_TESTS=OFF
             -DCREWFALL_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${CREWFALL_FUZZ_DIR} --target crewfall_fuzz_targets
                -j ${CREWFALL_FUZZ_JOBS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# Seeds: what the game really loads. The first folder of each run is its own scratch corpus,
# where libFuzzer keeps the inputs that found new code.
set(_content ${PROJECT_SOURCE_DIR}/content)
set(CREWFALL_FUZZ_SEEDS_content ${_content}/scenes ${_content}/prefabs ${_content}/resources
    ${_content}/controllers)
set(CREWFALL_FUZZ_SEEDS_gltf ${_content}/models)
set(CREWFALL_FUZZ_SEEDS_timeline ${PROJECT_SOURCE_DIR}/tests/app/fixtures)
set(CREWFALL_FUZZ_SEEDS_store "")
foreach(_target content gltf timeline store)
  if(CREWFALL_TESTS)
    add_test(NAME fuzz.${_target}
             COMMAND ${CREWFALL_FUZZ_DIR}/fuzz/${_target}_fuzz -max_total_time=${CREWFALL_FUZZ_SECONDS}
                     -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
                     ${PROJECT_BINARY_DIR}/fuzz-corpus/${_target} ${CREWFALL_FUZZ_SEEDS_${_target}})
    set_tests_properties(fuzz.${_target} PROPERTIES TIMEOUT 180 LABELS fuzz)
  endif()
endforeach()
