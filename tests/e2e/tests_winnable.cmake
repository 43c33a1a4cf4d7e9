# The lost-deal line in the real window, with a hand on its undo button.
add_test(NAME e2e_winnable_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/winnable_window.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_winnable_window PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 400 RUN_SERIAL TRUE)
