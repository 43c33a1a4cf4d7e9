#include "engine/FFmpegLibrary.h"

#include <atomic>
#include <memory>

#include <dlfcn.h>

namespace engine {
namespace {

std::atomic<bool> g_loaded{false};

// The run-time name of a library of the major version the headers describe: an FFmpeg of
// another major version breaks the structures the game reads, and is not to be opened.
std::string Soname(const char* name, int major) {
    return std::string("lib") + name + ".so." + std::to_string(major);
}

struct Outcome {
    std::unique_ptr<FFmpegLibrary> library;
    std::string error;
};

// Opened for good: the libraries stay until the process ends (a second video reuses them,
// and unloading a codec library with threads of its own is not safe).
void* Open(const char* name, int major, std::string& error) {
    const std::string soname = Soname(name, major);
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error.empty()) {
        const char* why = dlerror();
        error = "cannot open " + soname + (why ? std::string(": ") + why : std::string());
    }
    return handle;
}

template <class Pointer>
void Find(void* handle, const char* name, Pointer& out, std::string& error) {
    if (!handle) return;
    out = reinterpret_cast<Pointer>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string("FFmpeg has no ") + name;
}

Outcome LoadNow() {
    Outcome result;
    auto library = std::make_unique<FFmpegLibrary>();
    std::string& error = result.error;
    void* avutil = Open("avutil", LIBAVUTIL_VERSION_MAJOR, error);
    void* swresample = Open("swresample", LIBSWRESAMPLE_VERSION_MAJOR, error);
    void* swscale = Open("swscale", LIBSWSCALE_VERSION_MAJOR, error);
    void* avcodec = Open("avcodec", LIBAVCODEC_VERSION_MAJOR, error);
    void* avformat = Open("avformat", LIBAVFORMAT_VERSION_MAJOR, error);
    void* in = avutil;
#define QUENLOW_FIND(name) Find(in, #name, library->name, error);
    QUENLOW_AVUTIL_FUNCTIONS(QUENLOW_FIND)
    in = avcodec;
    QUENLOW_AVCODEC_FUNCTIONS(QUENLOW_FIND)
    in = avformat;
    QUENLOW_AVFORMAT_FUNCTIONS(QUENLOW_FIND)
    in = swscale;
    QUENLOW_SWSCALE_FUNCTIONS(QUENLOW_FIND)
    in = swresample;
    QUENLOW_SWRESAMPLE_FUNCTIONS(QUENLOW_FIND)
#undef QUENLOW_FIND
    if (!error.empty()) return result;
    // FFmpeg talks on stderr at the information level by default (stream layouts, encoder
    // statistics); only its errors are worth a line there.
    library->av_log_set_level(AV_LOG_ERROR);
    result.library = std::move(library);
    g_loaded = true;
    return result;
}

}  // namespace

const FFmpegLibrary* FFmpegLibrary::Load(std::string* error) {
    static const Outcome loaded = LoadNow();
    if (!loaded.library && error) *error = loaded.error;
    return loaded.library.get();
}

bool FFmpegLibrary::Loaded() { return g_loaded; }

}  // namespace engine
