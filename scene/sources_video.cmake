list(APPEND QUENLOW_SOURCES scene/VideoTemplate.cpp)
