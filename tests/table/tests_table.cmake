list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TableFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableClockTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableFoundationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TablePlacementTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableInputTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableStockTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableUndoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableDriverTest.cpp
)
