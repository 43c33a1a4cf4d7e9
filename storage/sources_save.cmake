list(APPEND QUENLOW_SOURCES
  storage/Saving.cpp
  storage/StatisticSave.cpp
  storage/TrophySave.cpp
)
