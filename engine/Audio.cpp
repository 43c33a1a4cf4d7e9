#include "engine/Audio.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>
#include <utility>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {

constexpr int INITIAL_CHANNELS = 32;
// Channels double when all are busy, up to this many. Past it a play is dropped: that
// many sounds at once is a runaway caller, and mixing them would only be noise.
constexpr int MAX_CHANNELS = 256;
// About 23 ms of latency at 44.1 kHz: a card tap must sound with the tap.
constexpr int MIX_CHUNK_SIZE = 1024;
// Silence for this long closes the device. Paused, a device still wakes its thread for
// every buffer (43 times a second), which is most of what a game left alone costs; closed,
// it costs nothing, and the next sound opens it again (a few milliseconds, once).
constexpr double CLOSE_AFTER_SILENCE = 5;

struct CachedChunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;  // null: the mixer refused the clip (warned once)
};

// Main thread only, like everything that starts or stops sounds.
struct Device {
    bool open = false;    // there is a device: plays go to it
    bool asleep = false;  // closed after a silence; the next sound opens it again
    int rate = 0, channels = 0;
    Uint16 format = 0;
    double lastHeard = 0;  // when something last played, in seconds of the real clock
    // Per channel, the token of the play that holds it. A source only ever halts its
    // channel while the token is still its own: once its sound has ended the channel may
    // already carry somebody else's.
    std::vector<std::uint64_t> owners;
    std::uint64_t nextToken = 1;
    std::map<std::uint64_t, CachedChunk> chunks;  // by clip id, converted to the device format
    bool warnedFull = false;
};

Device& Dev() {
    static Device device;
    return device;
}

std::vector<PlayedSound>& PlayedList() {
    static std::vector<PlayedSound> played;
    return played;
}

void Record(const std::string& clip, float volume) {
    auto& played = PlayedList();
    // Dropping the older half at once keeps the cost per play constant.
    if (played.size() >= Audio::MAX_PLAYED)
        played.erase(played.begin(), played.begin() + std::ptrdiff_t(Audio::MAX_PLAYED / 2));
    played.push_back({clip, volume});
}

void FreeChunks() {
    for (auto& [id, cached] : Dev().chunks)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    Dev().chunks.clear();
}

// The clip converted to what the device plays, made on its first play and kept while the
// clip lives. Clips nobody holds any more are let go here, when the cache changes.
Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    auto& chunks = Dev().chunks;
    if (auto it = chunks.find(clip->Id()); it != chunks.end()) return it->second.chunk;
    for (auto it = chunks.begin(); it != chunks.end();) {
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = chunks.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::uint8_t> wav = clip->ToWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    if (!chunk) Log::Warning("The sound " + clip->Name() + " cannot be played: " + Mix_GetError());
    chunks[clip->Id()] = {clip, chunk};
    return chunk;
}

// A channel nobody plays on, growing the pool when all are busy; -1 when the pool is at
// its limit.
int FreeChannel() {
    Device& d = Dev();
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    int count = Mix_AllocateChannels(-1);
    if (count >= MAX_CHANNELS) {
        if (!d.warnedFull)
            Log::Warning("Too many sounds at once: " + std::to_string(count) + " channels busy");
        d.warnedFull = true;
        return -1;
    }
    count = Mix_AllocateChannels(std::min(count * 2, MAX_CHANNELS));
    d.owners.resize(std::size_t(count), 0);
    return Mix_GroupAvailable(-1);
}

int MixerVolume(float volume) { return int(volume * MIX_MAX_VOLUME + 0.5f); }

double RealNow() { return double(SDL_GetTicks64()) / 1000.0; }

bool OpenMixer() { return Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, MIX_CHUNK_SIZE) == 0; }

// Opens the device again after a silence, as it was: the same channels, paused. Sounds made
// ready for another format than the one it opens with are made again.
bool Reopen() {
    Device& d = Dev();
    if (!OpenMixer()) {
        Log::Warning(std::string("The sound device cannot be opened again, the game goes on silently: ") +
                     Mix_GetError());
        d.open = d.asleep = false;
        d.owners.clear();
        FreeChunks();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudio(1);
    Mix_AllocateChannels(int(d.owners.size()));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != d.rate || format != d.format || channels != d.channels) FreeChunks();
    d.rate = rate, d.format = format, d.channels = channels;
    d.asleep = false;
    d.lastHeard = RealNow();
    return true;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

}  // namespace

// --- AudioClip ---

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)), id_(NextClipId()) {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("AudioClip " + name_ + ": " + std::to_string(channels_) + " channels");
    Check();
}

AudioClip::AudioClip(std::string name, int channels, Make make)
    : name_(std::move(name)), channels_(channels), make_(std::move(make)), id_(NextClipId()) {
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("AudioClip " + name_ + ": " + std::to_string(channels_) + " channels");
}

void AudioClip::Check() const {
    if (samples_.size() % std::size_t(channels_) != 0)
        throw std::invalid_argument("AudioClip " + name_ + ": samples do not make whole frames");
}

void AudioClip::Ready() const {
    if (!make_) return;
    Make make = std::move(make_);
    make_ = nullptr;
    samples_ = make();
    Check();
}

std::vector<std::uint8_t> AudioClip::ToWav() const {
    Ready();
    const std::uint32_t dataBytes = std::uint32_t(samples_.size() * 2);
    const std::uint32_t blockAlign = std::uint32_t(channels_) * 2;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);  // size of the format block
    PutU16(out, 1);   // integer PCM
    PutU16(out, std::uint32_t(channels_));
    PutU32(out, SAMPLE_RATE);
    PutU32(out, SAMPLE_RATE * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples_) PutU16(out, std::uint16_t(s));
    return out;
}

// --- AudioSource ---

namespace {

bool Owns(int channel, std::uint64_t token) {
    const Device& d = Dev();
    return d.open && token != 0 && channel >= 0 && std::size_t(channel) < d.owners.size() &&
           d.owners[std::size_t(channel)] == token;
}

double SceneNow(const Component* c) {
    Scene* scene = c->GetScene();
    if (!scene) scene = Scene::Current();
    return scene ? scene->Now() : 0.0;
}

}  // namespace

void AudioSource::SetVolume(float volume) {
    _volume = volume >= 0 ? std::min(volume, 1.f) : 0.f;  // NaN reads as silence
    if (Owns(channel_, token_)) Mix_Volume(channel_, MixerVolume(_volume));
}

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    Record(clip->Name(), _volume);
    if (!Audio::HasDevice()) {
        silentEnd_ = SceneNow(this) + clip->Length();
        return;
    }
    if (clip->Frames() == 0) return;
    Audio::Wake();
    if (!Audio::HasDevice()) {
        silentEnd_ = SceneNow(this) + clip->Length();
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    // The volume goes on while the channel is idle: set after the start, the first
    // buffer could go out at the previous sound's volume (a blip with sound off).
    Mix_Volume(channel, MixerVolume(_volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Warning("The sound " + clip->Name() + " did not start: " + Mix_GetError());
        return;
    }
    Device& d = Dev();
    channel_ = channel;
    token_ = d.nextToken++;
    d.owners[std::size_t(channel)] = token_;
}

void AudioSource::Stop() {
    bool owned = Owns(channel_, token_);
    if (owned) {
        Mix_HaltChannel(channel_);
        Dev().owners[std::size_t(channel_)] = 0;
    }
    channel_ = -1;
    token_ = 0;
    silentEnd_ = -1;
    if (owned) Audio::SleepIfSilent();
}

void Audio::Wake() {
    Device& d = Dev();
    if (!d.open || (d.asleep && !Reopen())) return;
    d.lastHeard = RealNow();
    Mix_Resume(-1);
    SDL_PauseAudio(0);
}

void Audio::SleepIfSilent() {
    // A paused device mixes nothing (its thread still wakes; Tick closes it later).
    if (HasDevice() && !Dev().asleep && Mix_Playing(-1) == 0 && !keepAwake) SDL_PauseAudio(1);
}

void Audio::Tick(double now) {
    Device& d = Dev();
    if (!d.open || d.asleep) return;
    if (keepAwake || Mix_Playing(-1) != 0) {
        d.lastHeard = now;
        return;
    }
    if (now - d.lastHeard < CLOSE_AFTER_SILENCE) return;
    Mix_CloseAudio();
    std::fill(d.owners.begin(), d.owners.end(), 0);
    d.asleep = true;
}

void Audio::Tick() { Tick(RealNow()); }

bool Audio::Asleep() { return Dev().open && Dev().asleep; }

bool AudioSource::IsPlaying() const {
    if (Audio::HasDevice()) return Owns(channel_, token_) && Mix_Playing(channel_) != 0;
    return silentEnd_ >= 0 && SceneNow(this) < silentEnd_;
}

// --- Audio ---

bool Audio::Init(bool headless) {
    Device& d = Dev();
    if (d.open) return true;
    if (headless) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device, the game goes on silently: ") + SDL_GetError());
        return false;
    }
    if (!OpenMixer()) {
        Log::Warning(std::string("No sound device, the game goes on silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudio(1);  // silent until the first sound
    int count = Mix_AllocateChannels(INITIAL_CHANNELS);
    d.owners.assign(std::size_t(count), 0);
    d.warnedFull = false;
    d.open = true;
    d.asleep = false;
    Mix_QuerySpec(&d.rate, &d.format, &d.channels);
    d.lastHeard = RealNow();
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Sound device open (") + (driver ? driver : "unknown") + ")");
    return true;
}

void Audio::Shutdown() {
    Device& d = Dev();
    if (!d.open) return;
    if (!d.asleep) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    FreeChunks();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.owners.clear();
    d.open = d.asleep = false;
}

bool Audio::HasDevice() { return Dev().open; }

int Audio::ChannelCount() {
    const Device& d = Dev();
    return !d.open ? 0 : d.asleep ? int(d.owners.size()) : Mix_AllocateChannels(-1);
}

const std::vector<PlayedSound>& Audio::Played() { return PlayedList(); }

void Audio::ClearPlayed() { PlayedList().clear(); }

}  // namespace engine
