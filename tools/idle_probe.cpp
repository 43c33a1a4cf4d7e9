// A window left alone: opens the application with a small table, draws the first frame,
// then runs the real main loop for a while and quits. Measure it from outside:
//   xvfb-run -a /usr/bin/time -v build/tools/bench/idle_probe 20
// Prints the time from start to the first drawn frame and the frames stepped and drawn.
// With --clock a routine polls every frame and changes a text once a second, as the
// game's clock does, to show what one small change a second costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/Graphics.h"

using namespace engine;

namespace {

struct Holder : Component {};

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

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    float seconds = 20;
    bool clock = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clock") == 0) clock = true;
        else seconds = float(std::atof(argv[i]));
    }
    AppOptions options;
    options.dataDir = "/tmp/quenlow-idle-probe";
    Application app(options);
    if (!app.Init()) return 1;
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
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    holder->StartRoutine(QuitAfter(app, seconds));
    if (clock) holder->StartRoutine(Clock(text));
    app.Run();
    std::printf("first frame drawn after %.1f ms\nframes stepped %llu, drawn %llu in %.0f s\n", firstFrameMs,
                static_cast<unsigned long long>(scene.FrameCount()),
                static_cast<unsigned long long>(app.FramesDrawn()), double(seconds));
    return 0;
}
