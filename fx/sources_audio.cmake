list(APPEND QUENLOW_SOURCES fx/MusicManager.cpp)
