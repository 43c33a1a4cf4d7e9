add_test(NAME e2e_shop_play COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/shop_play.sh $<TARGET_FILE:quenlow>)
set_tests_properties(e2e_shop_play PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
