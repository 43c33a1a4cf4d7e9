list(APPEND QUENLOW_SOURCES
  app/DriverAutoplay.cpp
  app/DriverDaily.cpp
)
