list(APPEND QUENLOW_SOURCES fx/Singleton.cpp)
