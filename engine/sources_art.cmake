list(APPEND QUENLOW_SOURCES
  engine/Raster.cpp
  engine/RasterFilters.cpp
  engine/RasterPath.cpp
)
