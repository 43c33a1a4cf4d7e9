list(APPEND QUENLOW_SOURCES
  scene/PanelsShop.cpp
  scene/TablePicturesBought.cpp
  scene/WireShop.cpp
)
