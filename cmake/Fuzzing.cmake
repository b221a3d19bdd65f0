# Builds for fuzzing and for measuring what the fuzz corpora cover.
#   TAVO_FUZZ      libFuzzer targets under ASan and UBSan (clang only): the
#                  library and the harnesses carry the fuzzer's coverage
#                  instrumentation; run them with tools/fuzz.
#   TAVO_COVERAGE  source-based coverage (clang only): the harnesses replay
#                  saved inputs; tools/fuzz-coverage reports the lines run.
# (The options are declared in the top-level CMakeLists.txt.)

if(TAVO_FUZZ OR TAVO_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVO_FUZZ and TAVO_COVERAGE need clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
endif()
if(TAVO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVO_COVERAGE)
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
endif()
