list(APPEND QUENLOW_SOURCES engine/PictureFit.cpp)
