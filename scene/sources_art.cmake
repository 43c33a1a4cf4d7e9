list(APPEND QUENLOW_SOURCES
  scene/ArtAppIcon.cpp
  scene/ArtCourts.cpp
  scene/ArtIcons.cpp
  scene/ArtShapes.cpp
  scene/ArtTable.cpp
  scene/CardArt.cpp
)
