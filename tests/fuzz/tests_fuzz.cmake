# Fuzz targets: each file defines LLVMFuzzerTestOneInput. Built here with a small main that
# replays the committed corpus (tests/fuzz/corpus/<target>/), and run by ctest, so that an
# input that once found a fault is tried again by every ./test, the sanitizer build's
# included. With QUENLOW_FUZZ=ON (clang) they are built as libFuzzer programs as well
# (fuzz_<target>); tools/fuzz.sh runs them.
set(QUENLOW_FUZZ_TARGETS saved_game:FuzzSavedGame resume:FuzzResume param_file:FuzzParamFile
    settings:FuzzSettings script:FuzzScript)
foreach(entry ${QUENLOW_FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 target)
  list(GET parts 1 file)
  set(source ${CMAKE_CURRENT_LIST_DIR}/${file}.cpp)
  add_executable(fuzz_${target}_replay ${source} ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
  target_link_libraries(fuzz_${target}_replay PRIVATE quenlow_game)
  add_test(NAME fuzz_replay_${target} COMMAND fuzz_${target}_replay ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
  set_tests_properties(fuzz_replay_${target} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  if(QUENLOW_FUZZ)
    add_executable(fuzz_${target} ${source})
    target_link_libraries(fuzz_${target} PRIVATE quenlow_game)
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  endif()
endforeach()
