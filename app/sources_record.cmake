list(APPEND QUENLOW_SOURCES app/DriverRecord.cpp)
