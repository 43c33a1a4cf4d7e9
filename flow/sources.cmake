list(APPEND QUENLOW_SOURCES
  flow/Game.cpp
  flow/GameAutoFinish.cpp
  flow/GameEnd.cpp
  flow/GameHints.cpp
  flow/GameLogic.cpp
  flow/GameResume.cpp
)
