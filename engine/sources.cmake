list(APPEND QUENLOW_SOURCES
  engine/Component.cpp
  engine/Log.cpp
  engine/Routines.cpp
  engine/Scene.cpp
  engine/SceneObject.cpp
  engine/WindowPlace.cpp
)
list(APPEND QUENLOW_SOURCES
  engine/Font.cpp
  engine/Graphics.cpp
)
list(APPEND QUENLOW_SOURCES engine/Picture.cpp)
list(APPEND QUENLOW_SOURCES engine/Random.cpp)
list(APPEND QUENLOW_SOURCES engine/ParticleSystem.cpp)
