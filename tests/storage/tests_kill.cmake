# The kill trials of a save: a shim loaded with LD_PRELOAD that kills the process at the
# Nth file operation, and the small program it is loaded into. Both land beside the tests.
enable_language(C)
add_library(quenlow_kill_shim SHARED ${CMAKE_CURRENT_LIST_DIR}/../support/kill_shim.c)
target_link_libraries(quenlow_kill_shim PRIVATE ${CMAKE_DL_LIBS})
# Loaded ahead of everything into a sanitized program, it must not need the sanitizers'
# runtime itself.
target_compile_options(quenlow_kill_shim PRIVATE -fno-sanitize=all)
target_link_options(quenlow_kill_shim PRIVATE -fno-sanitize=all)
add_executable(save_kill_child ${CMAKE_CURRENT_LIST_DIR}/SaveKillChild.cpp)
target_link_libraries(save_kill_child PRIVATE quenlow_game ${CMAKE_DL_LIBS})
list(APPEND QUENLOW_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveKillTrialTest.cpp)
