list(APPEND QUENLOW_SOURCES engine/Raster.cpp)
