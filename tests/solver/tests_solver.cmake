# The solver is tested on its own, without a scene: this binary links only the solver and
# the rules.
add_executable(quenlow_solver_tests
  ${CMAKE_CURRENT_LIST_DIR}/SolverFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardKeyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CraftedPositionsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DealsSolvedTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferenceSearchTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeadEndTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeadEndRidersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncSolverTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RestartsTest.cpp
)
target_include_directories(quenlow_solver_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(quenlow_solver_tests PRIVATE quenlow_solver quenlow_rules GTest::gtest GTest::gtest_main)
gtest_discover_tests(quenlow_solver_tests DISCOVERY_TIMEOUT 60)
