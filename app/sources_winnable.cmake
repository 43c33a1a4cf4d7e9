list(APPEND QUENLOW_SOURCES app/DriverWinnable.cpp)
