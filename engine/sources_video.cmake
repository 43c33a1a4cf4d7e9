list(APPEND QUENLOW_SOURCES
  engine/VideoDecoder.cpp
  engine/VideoPlayer.cpp
)
