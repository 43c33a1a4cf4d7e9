add_test(NAME e2e_driver_errors COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/driver_errors.sh $<TARGET_FILE:quenlow>)
add_test(NAME e2e_window_play COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_play.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_window_play PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
