list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SaveFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavingCrashTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavingWhilePlayingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatisticSaveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrophySaveTest.cpp
)
