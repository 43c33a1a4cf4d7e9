// Which renderer draws the window: the graphics card's OpenGL where there is a graphics
// card, SDL's own software renderer where OpenGL is missing or would only be rasterised by
// the processor (Mesa's llvmpipe under a virtual display, on a remote desktop, in a
// virtual machine). There the software renderer draws only what changed between two
// frames; OpenGL on the processor redraws every frame whole, loads a compiler at start
// (about 50 ms before the window shows) and takes some 90 MiB more.
#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;

namespace engine {

class RendererChoice {
public:
    enum class Preference { Automatic, Software, Gpu };

    // What the platform tells without loading a GL driver.
    struct Facts {
        std::string videoDriver;       // SDL's ("x11", "wayland", "dummy", ...)
        std::string softwareGlAsked;   // the environment variable that makes Mesa rasterise on the processor
        bool x11Probed = false;        // the X server's extensions were read
        bool glx = false;              // the X server offers OpenGL at all
        bool directRendering = false;  // and hands a client the graphics card (DRI2, DRI3, NVIDIA's own)
    };
    // Reads the environment, SDL's video driver and, on X11, the list of the server's
    // extensions: one connection and one request, about a millisecond; no GL driver is
    // loaded. Needs SDL's video started.
    static Facts Probe();

    struct Decision {
        bool software = false;
        // A graphics card is on offer, but Mesa may still rasterise on the processor: an
        // OpenGL renderer is made and kept only if its GL_RENDERER says otherwise.
        bool confirm = false;
        std::string reason;
    };
    static Decision Decide(Preference preference, const Facts& facts);

    // Whether a GL_RENDERER string names a rasteriser that runs on the processor.
    static bool IsSoftwareRasteriser(std::string_view glRenderer);
    // The GL_RENDERER of an OpenGL (ES) renderer's context; empty for another renderer.
    static std::string GlRendererOf(SDL_Renderer* renderer);
};

}  // namespace engine
