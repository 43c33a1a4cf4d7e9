list(APPEND QUENLOW_SOURCES
  flow/TablePosition.cpp
  flow/WinnableLedger.cpp
  flow/WinnableWatch.cpp
  flow/ProvenDeals.cpp
)
