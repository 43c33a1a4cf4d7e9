list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DailyRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyBonusTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DailyChallengeTest.cpp
)
