list(APPEND QUENLOW_SOURCES fx/Technical.cpp)
