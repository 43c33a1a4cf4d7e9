list(APPEND QUENLOW_SOURCES engine/Physics2D.cpp)
list(APPEND QUENLOW_SOURCES engine/Timeline.cpp)
