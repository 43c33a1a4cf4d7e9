list(APPEND QUENLOW_SOURCES scene/SoundBank.cpp)
