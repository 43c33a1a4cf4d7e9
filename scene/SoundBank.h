// The game's sound effects, synthesised at start-up rather than shipped as files: a few
// milliseconds of arithmetic instead of a few hundred kilobytes of samples to download,
// and every clip is the same on every machine. Mono, 44.1 kHz, peaks at -6 dBFS; every
// clip starts and ends in silence, so nothing clicks.
#pragma once

#include <vector>

#include "engine/Audio.h"
#include "fx/MusicManager.h"

// One clip, named as its Sfx ("CardMove", ...), synthesised anew.
engine::AudioClipPtr MakeSfxClip(MusicManager::Sfx sfx);
// All fifteen, in Sfx order: what MusicManager::sfxArray takes. Each is synthesised when it
// is first played (or its samples read); later calls share the same clips.
std::vector<engine::AudioClipPtr> MakeSfxClips();
