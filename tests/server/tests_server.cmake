# The local cloud's tests: a binary of their own, linked with the cloud library and
# nothing of the game's. They talk to the server through cpp-httplib's client, so they
# take its pkg-config flags too (through quenlow_cloud).
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
add_executable(quenlow_cloud_tests
  ${CMAKE_CURRENT_LIST_DIR}/CloudFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EtagTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AccessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaultTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerLifeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramTest.cpp
)
target_link_libraries(quenlow_cloud_tests PRIVATE quenlow_cloud SQLite::SQLite3 OpenSSL::SSL OpenSSL::Crypto
  nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
# The program tests start the real quenlow-cloud as a child process.
add_dependencies(quenlow_cloud_tests quenlow-cloud)
target_compile_definitions(quenlow_cloud_tests PRIVATE QUENLOW_CLOUD_PROGRAM="$<TARGET_FILE:quenlow-cloud>")
gtest_discover_tests(quenlow_cloud_tests DISCOVERY_TIMEOUT 60)
