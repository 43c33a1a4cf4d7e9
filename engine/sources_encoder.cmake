list(APPEND QUENLOW_SOURCES engine/VideoEncoder.cpp)
