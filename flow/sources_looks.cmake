list(APPEND QUENLOW_SOURCES flow/GameLooks.cpp)
