list(APPEND QUENLOW_SOURCES
  ui/Settings.cpp
  ui/SettingsOrientation.cpp
  ui/UI.cpp
)
