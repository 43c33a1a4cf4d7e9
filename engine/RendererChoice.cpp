#include "engine/RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_opengl.h>

#if QUENLOW_X11
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Mesa's switches for its software rasterisers: set by a user or a remote-desktop session.
std::string SoftwareGlAsked() {
    if (const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
        const std::string value = Lower(always);
        if (!value.empty() && value != "0" && value != "false" && value != "no")
            return "LIBGL_ALWAYS_SOFTWARE";
    }
    if (const char* gallium = std::getenv("GALLIUM_DRIVER"))
        if (RendererChoice::IsSoftwareRasteriser(gallium)) return std::string("GALLIUM_DRIVER=") + gallium;
    return "";
}

#if QUENLOW_X11
// The extensions by which an X server hands its clients the graphics card. Without one of
// them Mesa can only rasterise on the processor, on the client's side or the server's.
constexpr std::array<const char*, 4> DIRECT_RENDERING = {"DRI3", "DRI2", "NV-GLX", "NVIDIA-GLX"};

void ProbeX11(RendererChoice::Facts& facts) {
    // A connection of our own: SDL's is not reachable before a window exists, and the
    // window is made for the renderer chosen here.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    int count = 0;
    char** names = XListExtensions(display, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(names[i], "GLX") == 0) facts.glx = true;
        for (const char* direct : DIRECT_RENDERING)
            if (std::strcmp(names[i], direct) == 0) facts.directRendering = true;
    }
    if (names) XFreeExtensionList(names);
    XCloseDisplay(display);
    facts.x11Probed = true;
}
#endif

}  // namespace

RendererChoice::Facts RendererChoice::Probe() {
    Facts facts;
    if (const char* driver = SDL_GetCurrentVideoDriver()) facts.videoDriver = driver;
    facts.softwareGlAsked = SoftwareGlAsked();
#if QUENLOW_X11
    if (facts.videoDriver == "x11" && facts.softwareGlAsked.empty()) ProbeX11(facts);
#endif
    return facts;
}

RendererChoice::Decision RendererChoice::Decide(Preference preference, const Facts& facts) {
    if (preference == Preference::Software) return {true, false, "asked for"};
    if (preference == Preference::Gpu) return {false, false, "asked for"};
    if (!facts.softwareGlAsked.empty())
        return {true, false, facts.softwareGlAsked + " has OpenGL drawn by the processor"};
    if (facts.videoDriver == "dummy" || facts.videoDriver == "offscreen")
        return {true, false, "the " + facts.videoDriver + " video driver has no graphics card"};
    if (facts.x11Probed && !facts.glx) return {true, false, "the display offers no OpenGL"};
    if (facts.x11Probed && !facts.directRendering)
        return {true, false,
                "the display offers no direct rendering: OpenGL there is drawn by the processor"};
    return {false, true, "a graphics card"};
}

bool RendererChoice::IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's (llvmpipe, softpipe, the old swrast and its "Software Rasterizer", lavapipe
    // under Zink), Google's SwiftShader, and Windows' own when a driver is missing.
    static constexpr std::array<const char*, 8> SOFTWARE = {"llvmpipe",
                                                            "softpipe",
                                                            "swrast",
                                                            "software rasterizer",
                                                            "lavapipe",
                                                            "swiftshader",
                                                            "basic render driver",
                                                            "gdi generic"};
    const std::string name = Lower(glRenderer);
    return std::any_of(SOFTWARE.begin(), SOFTWARE.end(),
                       [&](const char* s) { return name.find(s) != std::string::npos; });
}

std::string RendererChoice::GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return "";
    // The renderer made its context current and keeps it so.
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace engine
