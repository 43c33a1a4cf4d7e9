list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CertificateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseClientTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlineFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnlineGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerIdentityTest.cpp
)
