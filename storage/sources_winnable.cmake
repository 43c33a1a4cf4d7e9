list(APPEND QUENLOW_SOURCES storage/WinnableOptions.cpp)
