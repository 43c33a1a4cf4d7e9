list(APPEND QUENLOW_SOURCES
  app/DriverOnline.cpp
  app/EmbeddedCloud.cpp
)
