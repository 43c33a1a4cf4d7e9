# The real binary, driven by scripts (and, for the window, by a hand under a virtual
# display). Leaks are checked by the unit tests; the window's system libraries (the display
# connection, the GL driver) keep allocations until the process ends, which is no fault of
# the game, so the leak checker stays out of these two.
add_test(NAME e2e_driver_errors COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/driver_errors.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_window_play COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_play.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_driver_errors e2e_window_play PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
set_tests_properties(e2e_window_play PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE)
add_test(NAME e2e_light_start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/light_start.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_light_start PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
