list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TestVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoPlayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../ui/TutorialTest.cpp
)
