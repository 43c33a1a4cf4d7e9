list(APPEND QUENLOW_SOURCES
  table/Card.cpp
  table/CardData.cpp
  table/CardNames.cpp
  table/CardsStack.cpp
  table/ClosedStack.cpp
  table/Constants.cpp
  table/FinalStack.cpp
  table/OpenedStack.cpp
  table/Step.cpp
  table/StepUndo.cpp
  table/CardInput.cpp
  table/StockWaste.cpp
  table/TableFocus.cpp
  table/TableHost.cpp
  table/TableRules.cpp
)
