list(APPEND QUENLOW_SOURCES engine/VideoPlayer.cpp)
