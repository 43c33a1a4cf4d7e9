list(APPEND QUENLOW_RULES_SOURCES
  rules/DeckModel.cpp
  rules/Deals.cpp
  rules/MoveRule.cpp
  rules/SeededRandom.cpp
)
