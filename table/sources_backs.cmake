list(APPEND QUENLOW_SOURCES table/CardBacks.cpp)
