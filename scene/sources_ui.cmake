list(APPEND QUENLOW_SOURCES
  scene/PanelsArt.cpp
  scene/PanelsHelp.cpp
  scene/PanelsKit.cpp
  scene/PanelsMenus.cpp
  scene/PanelsPopUps.cpp
  scene/PanelsRecords.cpp
  scene/PanelsSplash.cpp
)
