list(APPEND QUENLOW_SOURCES
  scene/GameScene.cpp
  scene/SceneKit.cpp
  scene/TableFit.cpp
  scene/TableMarks.cpp
  scene/TablePictures.cpp
  scene/Wiring.cpp
  scene/WireOnline.cpp
)
