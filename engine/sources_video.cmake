list(APPEND QUENLOW_SOURCES
  engine/FFmpegLibrary.cpp
  engine/VideoDecoder.cpp
  engine/VideoPlayer.cpp
)
