list(APPEND QUENLOW_SOURCES engine/Audio.cpp)
