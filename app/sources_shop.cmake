list(APPEND QUENLOW_SOURCES
  app/DriverShop.cpp
  app/StoreFolder.cpp
)
