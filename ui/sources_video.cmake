list(APPEND QUENLOW_SOURCES ui/SettingsTutorial.cpp)
