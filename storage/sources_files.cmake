list(APPEND QUENLOW_SOURCES storage/Files.cpp)
