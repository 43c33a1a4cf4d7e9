add_test(NAME e2e_online_installs
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/online_installs.sh $<TARGET_FILE:quenlow> $<TARGET_FILE:quenlow-cloud>)
set_tests_properties(e2e_online_installs PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
