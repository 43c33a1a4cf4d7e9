list(APPEND QUENLOW_SOURCES
  scene/GameScene.cpp
  scene/SceneKit.cpp
  scene/TablePictures.cpp
  scene/WireOnline.cpp
)
