list(APPEND QUENLOW_SOURCES engine/FileSet.cpp)
