list(APPEND QUENLOW_SOURCES
  app/CommandLine.cpp
  app/Driver.cpp
  app/DriverBasics.cpp
  app/DriverTable.cpp
  app/DriverInput.cpp
)
