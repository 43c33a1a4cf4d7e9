// What draws the window: the software renderer where OpenGL would be drawn by the
// processor or is missing, the graphics card where there is one, and the player's
// --software and --gpu above both.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/RendererChoice.h"

using engine::RendererChoice;
using Preference = engine::RendererChoice::Preference;

namespace {

// One row of the decision table: preference and facts go into Decide, software and confirm are
// what must come out. In these rows confirm is true only where the automatic choice falls on the
// graphics card; the forced --gpu expects neither flag.
struct Case {
    const char* what;
    Preference preference;
    RendererChoice::Facts facts;
    bool software;
    bool confirm;
};

// Holds the first three facts fixed, so that the X11 rows differ only in GLX and direct rendering.
// The values are positional and must follow the field order of Facts.
RendererChoice::Facts X11(bool glx, bool direct) { return {"x11", "", true, glx, direct}; }

// The last two rows repeat facts used further up, so the preference alone must turn the answer:
// X11(true, true) gives the card when automatic but software under --software, and X11(true,
// false) goes the other way under --gpu.
const Case CASES[] = {
    {"a virtual display: GLX, but no direct rendering", Preference::Automatic, X11(true, false), true, false},
    {"a display without OpenGL", Preference::Automatic, X11(false, false), true, false},
    {"a display with a graphics card", Preference::Automatic, X11(true, true), false, true},
    {"Wayland: nothing to ask before OpenGL",
     Preference::Automatic,
     {"wayland", "", false, false, false},
     false,
     true},
    {"Mesa told to rasterise on the processor",
     Preference::Automatic,
     {"x11", "LIBGL_ALWAYS_SOFTWARE", false, false, false},
     true,
     false},
    {"the dummy video driver", Preference::Automatic, {"dummy", "", false, false, false}, true, false},
    {"--software on a machine with a graphics card", Preference::Software, X11(true, true), true, false},
    {"--gpu on a virtual display", Preference::Gpu, X11(true, false), false, false},
};

TEST(RendererChoiceTest, FollowsWhatTheMachineHasUnlessTheCommandLineSays) {
    for (const Case& c : CASES) {
        RendererChoice::Decision d = RendererChoice::Decide(c.preference, c.facts);
        EXPECT_EQ(d.software, c.software) << c.what;
        EXPECT_EQ(d.confirm, c.confirm) << c.what;
        EXPECT_FALSE(d.reason.empty()) << c.what << ": the log says why";
    }
}

// Matching on LLVM alone would fail here: the Radeon's name holds LLVM 15.0.6 just as llvmpipe's
// does, yet it must count as a card.
TEST(RendererChoiceTest, TellsRasterisersOnTheProcessorFromGraphicsCards) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                                 "SwiftShader Device (Subzero)", "D3D12 (Microsoft Basic Render Driver)",
                                 "GDI Generic", "zink (lavapipe)"})
        EXPECT_TRUE(RendererChoice::IsSoftwareRasteriser(software)) << software;
    // A virtual machine's graphics that the host's card draws are graphics cards.
    for (const char* card : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
                             "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)",
                             "SVGA3D; build: RELEASE;", "virgl (Intel(R) UHD Graphics)", ""})
        EXPECT_FALSE(RendererChoice::IsSoftwareRasteriser(card)) << card;
}

TEST(RendererChoiceTest, ReadsMesasSwitchesFromTheEnvironment) {
    struct Env {
        const char* name;
        const char* value;
        // What Probe must report: the bare name for the LIBGL switch, but name=value for the
        // driver.
        const char* asked;
    };
    for (const Env& e :
         {Env{"LIBGL_ALWAYS_SOFTWARE", "1", "LIBGL_ALWAYS_SOFTWARE"},
          Env{"LIBGL_ALWAYS_SOFTWARE", "true", "LIBGL_ALWAYS_SOFTWARE"},
          Env{"LIBGL_ALWAYS_SOFTWARE", "0", ""}, Env{"GALLIUM_DRIVER", "llvmpipe", "GALLIUM_DRIVER=llvmpipe"},
          Env{"GALLIUM_DRIVER", "iris", ""}}) {
        // The environment belongs to the whole process, so both variables are cleared before each
        // row. Otherwise the 0 set by the third row would still be there when the GALLIUM_DRIVER
        // rows run.
        unsetenv("LIBGL_ALWAYS_SOFTWARE");
        unsetenv("GALLIUM_DRIVER");
        setenv(e.name, e.value, 1);
        EXPECT_EQ(RendererChoice::Probe().softwareGlAsked, e.asked) << e.name << "=" << e.value;
    }
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
    unsetenv("GALLIUM_DRIVER");
}

TEST(RendererChoiceTest, TheCommandLineForcesEitherButNotBoth) {
    std::string error;
    EXPECT_EQ(CommandLine::Parse({}, error)->renderer, Preference::Automatic);
    EXPECT_EQ(CommandLine::Parse({"--software"}, error)->renderer, Preference::Software);
    // The same switch twice is no conflict; two different ones are, and then Parse gives no result
    // and fills error.
    EXPECT_EQ(CommandLine::Parse({"--gpu", "--gpu"}, error)->renderer, Preference::Gpu);
    EXPECT_FALSE(CommandLine::Parse({"--gpu", "--software"}, error));
    EXPECT_EQ(error, "--software and --gpu exclude each other");
}

}  // namespace
