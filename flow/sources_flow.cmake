list(APPEND QUENLOW_SOURCES
  flow/DeckModel.cpp
  flow/Deals.cpp
  flow/MoveRule.cpp
  flow/SeededRandom.cpp
)
