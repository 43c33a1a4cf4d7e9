list(APPEND QUENLOW_SOURCES
  scene/ArtDaily.cpp
  scene/DailyPictures.cpp
  scene/PanelsDaily.cpp
)
