list(APPEND QUENLOW_SOURCES
  scene/ArtAppIcon.cpp
  scene/ArtCourts.cpp
  scene/ArtIcons.cpp
  scene/ArtShapes.cpp
  scene/ArtTable.cpp
  scene/CardArt.cpp
)
# The shop's backgrounds and card backs.
list(APPEND QUENLOW_SOURCES
  scene/StoreArtKit.cpp
  scene/StoreBackEmblems.cpp
  scene/StoreBackPatterns.cpp
  scene/StoreBackgroundPatterns.cpp
  scene/StoreBackgrounds.cpp
  scene/StoreBacks.cpp
  scene/StoreOrnaments.cpp
)
