list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EndTableFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HintTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoFinishTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEndTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HintAutoFinishDriverTest.cpp
)
