list(APPEND QUENLOW_SOURCES
  ui/FinishPopUp.cpp
  ui/Info.cpp
  ui/Popup.cpp
  ui/SplashScreen.cpp
)
