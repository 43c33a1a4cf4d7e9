list(APPEND QUENLOW_SOURCES
  daily/Calendar.cpp
  daily/CloudUpdate.cpp
  daily/Daily.cpp
  daily/DailyBonus.cpp
  daily/DailyLedger.cpp
  daily/DailyResults.cpp
  daily/DailyRules.cpp
  daily/Day.cpp
)
