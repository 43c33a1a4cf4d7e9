list(APPEND QUENLOW_SOURCES scene/WinnableLine.cpp)
