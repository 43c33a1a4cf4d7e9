list(APPEND QUENLOW_SOURCES
  ui/StatisticPanel.cpp
  ui/TrophyPanel.cpp
  ui/Winning.cpp
)
