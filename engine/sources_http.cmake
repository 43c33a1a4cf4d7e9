list(APPEND QUENLOW_SOURCES engine/Http.cpp)
