list(APPEND QUENLOW_SOURCES
  app/AppSettings.cpp
  app/DriverUi.cpp
)
