list(APPEND QUENLOW_SOURCES engine/FileSet.cpp)
list(APPEND QUENLOW_SOURCES engine/QuitSignals.cpp)
