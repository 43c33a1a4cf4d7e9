list(APPEND QUENLOW_SOURCES fx/Singleton.cpp fx/CoroutinesManager.cpp)
list(APPEND QUENLOW_SOURCES
  fx/CardAnimated.cpp
  fx/CardsAnimationManager.cpp
  fx/Rocket.cpp
)
