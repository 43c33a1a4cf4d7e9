// A window left alone: opens the application with a small table, draws the first frame,
// then runs the real main loop for a while and quits. Measure it from outside:
//   xvfb-run -a /usr/bin/time -v build/tools/bench/idle_probe 20
// Prints the time from start to the first drawn frame and the frames stepped and drawn.
// The renderer is chosen as the game chooses it; --software forces SDL's software renderer
// and --gpu the graphics card's (OpenGL, Mesa's llvmpipe on a virtual display); --slide moves a card for the
// first two seconds (busy frames). With --clock a routine polls every frame and changes a text once a second,
// as the game's clock does, to show what one small change a second costs.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>

#include "engine/Application.h"
#include "engine/Graphics.h"

using namespace engine;

namespace {

struct Holder : Component {};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Routine QuitAfter(Application& app, float seconds) {
    co_await WaitSeconds{seconds};
    app.Quit();
}

Routine Clock(Text* text) {
    int shown = -1;
    for (;;) {
        int second = int(Time::Now());
        if (second != shown) {
            shown = second;
            text->SetText(std::to_string(second / 60) + ":" + (second % 60 < 10 ? "0" : "") +
                          std::to_string(second % 60));
        }
        co_await NextFrame{};
    }
}

// A card sliding back and forth for the first seconds: busy frames at the display's rate.
Routine Slide(SceneObject* card, float seconds) {
    for (float t = 0; t < seconds; t += Time::DeltaTime()) {
        card->SetAnchoredPosition({400 * std::sin(t * 3), 0});
        co_await NextFrame{};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    float seconds = 20;
    bool clock = false, software = false, gpu = false, slide = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clock") == 0)
            clock = true;
        else if (std::strcmp(argv[i], "--software") == 0)
            software = true;
        else if (std::strcmp(argv[i], "--gpu") == 0)
            gpu = true;
        else if (std::strcmp(argv[i], "--slide") == 0)
            slide = true;
        else
            seconds = float(std::atof(argv[i]));
    }
    AppOptions options;
    options.dataDir = "/tmp/quenlow-idle-probe";
    if (software) options.renderer = RendererChoice::Preference::Software;
    if (gpu) options.renderer = RendererChoice::Preference::Gpu;
    Application app(options);
    if (!app.Init()) return 1;
    const double initMs = MsSince(start);
    Scene& scene = app.GetScene();
    SceneObject* top = scene.CreateObject("Canvas");
    top->AddComponent<Canvas>();
    SceneObject* back = scene.CreateObject("Background", top);
    back->SetSize({4000, 4000});
    back->AddComponent<Image>()->SetColor(Color::Hex(0x1B5E20));
    SceneObject* label = scene.CreateObject("Time", top);
    label->SetAnchoredPosition({0, 800});
    label->SetSize({400, 80});
    Text* text = label->AddComponent<Text>();
    text->SetText("0:00");
    Holder* holder = top->AddComponent<Holder>();

    app.StepFrame(1.f / 60);
    const double firstFrameMs = MsSince(start);
    const double cpuBefore = CpuSeconds();
    holder->StartRoutine(QuitAfter(app, seconds));
    if (clock) holder->StartRoutine(Clock(text));
    if (slide) {
        SceneObject* card = scene.CreateObject("Card", top);
        card->SetSize({140, 196});
        card->AddComponent<Image>();
        holder->StartRoutine(Slide(card, 2));
    }
    app.Run();
    std::printf("window and renderer ready after %.1f ms, first frame drawn after %.1f ms\n", initMs,
                firstFrameMs);
    std::printf("idle %.0f s: %.4f s CPU, frames stepped %llu, drawn %llu\n", double(seconds),
                CpuSeconds() - cpuBefore, static_cast<unsigned long long>(scene.FrameCount()),
                static_cast<unsigned long long>(app.FramesDrawn()));
    return 0;
}
