list(APPEND QUENLOW_SOURCES app/DriverFlow.cpp)
