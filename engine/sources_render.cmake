list(APPEND QUENLOW_SOURCES
  engine/Application.cpp
  engine/Damage.cpp
  engine/Draw.cpp
  engine/Files.cpp
  engine/PictureIO.cpp
  engine/Renderer.cpp
  engine/SystemOpen.cpp
  engine/WindowGuard.cpp
  engine/RendererChoice.cpp
  engine/Widgets.cpp
)
