# The real binary, driven by scripts (and, for the window, by a hand under a virtual
# display). Leaks are checked by the unit tests; the window's system libraries (the display
# connection, the GL driver) keep allocations until the process ends, which is no fault of
# the game, so the leak checker stays out of these.
add_test(NAME e2e_driver_errors COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/driver_errors.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_window_play COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_play.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_whole_game COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/whole_game.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_kill_resume COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/kill_resume.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_window_lost COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_lost.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_driver_errors e2e_window_play e2e_whole_game e2e_kill_resume e2e_window_lost PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
set_tests_properties(e2e_window_play e2e_window_lost PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE)
add_test(NAME e2e_keyboard_play COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keyboard_play.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_keyboard_play PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 400 RUN_SERIAL TRUE)
# The Debian package, built from this build, unpacked and run.
add_test(NAME e2e_package COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_package PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
add_test(NAME e2e_quit_signals COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quit_signals.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_quit_signals PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
# The daily challenge and bonus through the driver, against the game's own cloud.
add_test(NAME e2e_daily_days COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/daily_days.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_daily_days PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
add_test(NAME e2e_light_start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/light_start.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_light_start PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
