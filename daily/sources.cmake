list(APPEND QUENLOW_SOURCES daily/DailyRules.cpp)
