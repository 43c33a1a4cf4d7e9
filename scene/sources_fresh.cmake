list(APPEND QUENLOW_SOURCES scene/FreshRun.cpp)
