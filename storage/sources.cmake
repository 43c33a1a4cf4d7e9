list(APPEND QUENLOW_SOURCES
  storage/GameData.cpp
)
