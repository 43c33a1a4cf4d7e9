list(APPEND QUENLOW_SOURCES scene/Celebrations.cpp)
