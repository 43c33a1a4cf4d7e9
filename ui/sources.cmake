list(APPEND QUENLOW_SOURCES
  ui/ButtonFocus.cpp
  ui/Keyboard.cpp
  ui/Settings.cpp
  ui/SettingsOrientation.cpp
  ui/UI.cpp
)
