list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UiAppSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiDriverTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiOrientationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiPopupTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiStartTest.cpp
)
