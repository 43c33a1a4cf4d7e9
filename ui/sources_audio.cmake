list(APPEND QUENLOW_SOURCES ui/MusicManager.cpp)
