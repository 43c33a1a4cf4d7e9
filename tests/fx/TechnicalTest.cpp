// The toolbox: date strings, and the frame and fixed-step timing that the slides, fades and
// timers of the rest of the game are built on.
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/Technical.h"

using namespace engine;
using fx::DateTime;

namespace {

constexpr float FRAME = 1 / 60.f;

struct Owner : Component {};

class TechnicalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::StartCapture();
        Log::ClearCaptured();
        technical = scene.CreateObject("Technical")->AddComponent<Technical>();
        owner = scene.CreateObject("Owner")->AddComponent<Owner>();
    }
    void TearDown() override { Log::StopCapture(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(FRAME);
    }
    int ErrorsContaining(const std::string& part) const {
        int n = 0;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    Scene scene;
    Technical* technical = nullptr;
    Owner* owner = nullptr;
};

// ---- Date strings ----------------------------------------------------------------------

TEST(TechnicalDates, TwoDigitNumberAndDateString) {
    const std::vector<std::pair<int, std::string>> numbers = {
        {0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {2019, "2019"}, {-3, "-3"}};
    for (const auto& [number, text] : numbers) EXPECT_EQ(Technical::TwoDigitNumber(number), text) << number;

    EXPECT_EQ(Technical::ConvertDateTimeToDateString({2019, 3, 7, 15, 30, 0}), "2019-03-07");
    EXPECT_EQ(Technical::ConvertDateTimeToDateString({2020, 12, 31, 23, 59, 59}), "2020-12-31");
    EXPECT_EQ(Technical::ConvertDateTimeToDateString({999, 1, 2}), "999-01-02");
}

struct DateCase {
    std::optional<std::string> text;
    enum Outcome { Empty, Date, Error } outcome;
    DateTime date{};
};

TEST(TechnicalDates, DateStringsAndTheirErrors) {
    const std::vector<DateCase> cases = {
        {std::nullopt, DateCase::Empty},
        {"", DateCase::Empty},
        {"2019-03-07", DateCase::Date, {2019, 3, 7}},
        {"2019/03/07", DateCase::Date, {2019, 3, 7}},           // separators are not read
        {"2019-03-07T15:30:00", DateCase::Date, {2019, 3, 7}},  // past ten characters: ignored
        {"2020-02-29", DateCase::Date, {2020, 2, 29}},
        {"2000-02-29", DateCase::Date, {2000, 2, 29}},
        {"0001-01-01", DateCase::Date, {1, 1, 1}},
        {"9999-12-31", DateCase::Date, {9999, 12, 31}},
        {"2019-3-7", DateCase::Error},    // too short
        {"2019-3-07x", DateCase::Error},  // month field "3-"
        {"2019-03-7 ", DateCase::Error},  // day field "7 "
        {"+019-03-07", DateCase::Error},  // no signs
        {"2019-02-29", DateCase::Error},  // not a leap year
        {"1900-02-29", DateCase::Error},  // a century that is no leap year
        {"2019-04-31", DateCase::Error},
        {"2019-13-01", DateCase::Error},
        {"2019-00-10", DateCase::Error},
        {"2019-01-00", DateCase::Error},
        {"0000-01-01", DateCase::Error},
    };
    Log::StartCapture();
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text.value_or("(absent)"));
        Log::ClearCaptured();
        std::optional<std::string_view> arg;
        if (c.text) arg = *c.text;
        if (c.outcome == DateCase::Error) {
            EXPECT_THROW(Technical::ConvertDateStringToDateTime(arg), std::invalid_argument);
        } else {
            std::optional<DateTime> got = Technical::ConvertDateStringToDateTime(arg);
            ASSERT_EQ(got.has_value(), c.outcome == DateCase::Date);
            if (got) {
                EXPECT_EQ(*got, c.date);  // at midnight
                // Four-digit years come back as they were read (shorter ones lose their zeros).
                if (got->year >= 1000) {
                    EXPECT_EQ(Technical::ConvertDateTimeToDateString(*got),
                              c.text->substr(0, 4) + "-" + c.text->substr(5, 2) + "-" + c.text->substr(8, 2));
                }
            }
        }
        // The line is written first, errors included.
        EXPECT_EQ(Log::Count("ConvertDateStringToDateTime   " + c.text.value_or("")), 1);
    }
    Log::StopCapture();
}

// ---- Colour fades ----------------------------------------------------------------------

// A colour no fade of these tests ever sets: written before each frame, it shows whether the
// fade set a colour in that frame.
constexpr Color UNTOUCHED{0.123f, 0.456f, 0.789f, 0.321f};
constexpr Color START{1, 0, 0, 1};
constexpr Color FINISH{0, 0, 1, 0};

struct FadeFrame {
    bool wrote = false;  // the fade set a colour in this frame
    Color color;         // the colour it set last
    bool ended = false;
};

TEST_F(TechnicalTest, FadeWithReturnAndPauseKeepsItsTimeline) {
    Image* image = scene.CreateObject("Glow")->AddComponent<Image>();
    Frames(1);  // called from a running game, as the menus do
    std::vector<FadeFrame> frames(1);
    bool ended = false;
    image->SetColor(UNTOUCHED);
    Technical::ChangeColor(image, START, FINISH, 0.5f, true, 3.f, [&] { ended = true; });
    Color shown = UNTOUCHED;
    auto record = [&] {
        const bool wrote = image->GetColor() != UNTOUCHED;
        if (wrote) shown = image->GetColor();
        return FadeFrame{wrote, shown, ended};
    };
    frames[0] = record();
    for (int i = 1; i <= 300 && !ended; ++i) {
        image->SetColor(UNTOUCHED);
        Frames(1);
        frames.push_back(record());
    }
    auto at = [&](float seconds) { return frames.at(std::size_t(std::lround(seconds / FRAME))); };

    // Forward in half a second, the first colour inside the call.
    ASSERT_TRUE(frames[0].wrote);
    EXPECT_NEAR(frames[0].color.a, 1 - FRAME / 0.5f, 1e-4);
    EXPECT_NEAR(at(0.25f).color.a, 0.5f, 2 * FRAME / 0.5f);
    EXPECT_NEAR(at(0.25f).color.b, 1 - at(0.25f).color.a, 1e-5);  // all channels together
    EXPECT_EQ(at(0.5f + 2 * FRAME).color, FINISH);
    // Held for three seconds: nothing is written while it holds.
    for (float s : {0.6f, 2.f, 3.4f}) EXPECT_FALSE(at(s).wrote) << s;
    // Back in half a second.
    EXPECT_NEAR(at(3.75f + 2 * FRAME).color.a, 0.5f, 3 * FRAME / 0.5f);

    // The end comes once, after the return, one frame after the last colour (the start one).
    ASSERT_TRUE(ended);
    const std::size_t endFrame = frames.size() - 1;
    EXPECT_GE(endFrame * FRAME, 4.f);
    EXPECT_LE(endFrame * FRAME, 4.f + 4 * FRAME);
    EXPECT_FALSE(frames[endFrame].wrote);
    ASSERT_TRUE(frames[endFrame - 1].wrote);
    EXPECT_EQ(frames[endFrame - 1].color, START);
    EXPECT_FALSE(frames[endFrame - 1].ended);
    EXPECT_EQ(scene.GetRoutines().CountOwnedBy(technical), 0u);
}

TEST_F(TechnicalTest, FadeWhoseGraphicIsDestroyedEndsSilently) {
    // Going, holding and coming back: a graphic gone in any phase ends the fade, quietly.
    for (float destroyAt : {0.25f, 2.f, 3.75f}) {
        SCOPED_TRACE(destroyAt);
        Image* image = scene.CreateObject("Glow")->AddComponent<Image>();
        int ended = 0;
        Technical::ChangeColor(image, START, FINISH, 0.5f, true, 3.f, [&] { ++ended; });
        Frames(int(destroyAt / FRAME));
        scene.Destroy(image->Object());
        Frames(int(5 / FRAME));
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(scene.GetRoutines().CountOwnedBy(technical), 0u);
    }
}

// ---- Timers and next-frame calls -------------------------------------------------------

TEST_F(TechnicalTest, CountDownStartsCountingInsideTheCall) {
    for (bool beforeFirstFrame : {true, false}) {
        if (!beforeFirstFrame) Frames(1);
        for (float time : {0.f, -1.f}) {
            int fired = 0;
            Technical::ExecuteOnTime(time, [&] { ++fired; });
            EXPECT_EQ(fired, 1) << time << " " << beforeFirstFrame;
        }
    }

    // 0.11 s at 60 fps: one frame's time comes off inside the call, so it fires with the
    // sixth frame after it, not the seventh.
    int firedAt = -1;
    const auto startFrame = scene.FrameCount();
    Technical::ExecuteOnTime(0.11f, [&] { firedAt = int(scene.FrameCount() - startFrame); });
    EXPECT_EQ(firedAt, -1);
    Frames(10);
    EXPECT_EQ(firedAt, 6);
}

TEST_F(TechnicalTest, AbsentTimerEventFailsWhenTheTimeRunsOut) {
    Frames(1);
    EXPECT_NO_THROW(Technical::ExecuteOnTime(0.f, nullptr));
    EXPECT_EQ(ErrorsContaining("timer event is absent"), 1);

    Technical::ExecuteOnTime(0.1f, nullptr);
    Frames(3);
    EXPECT_EQ(ErrorsContaining("timer event is absent"), 1);  // not yet due
    Frames(10);
    EXPECT_EQ(ErrorsContaining("timer event is absent"), 2);
    EXPECT_EQ(scene.GetRoutines().CountOwnedBy(technical), 0u);
}

TEST_F(TechnicalTest, CallInNextFrameOutlivesItsCaller) {
    int called = 0;
    Technical::CallInNextFrame([&] { ++called; });
    scene.Destroy(owner->Object());  // the caller goes at the end of this frame
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(called, 1);
    Frames(3);
    EXPECT_EQ(called, 1);
}

TEST_F(TechnicalTest, ToolboxRoutinesStopWithTheToolbox) {
    Image* image = scene.CreateObject("Glow")->AddComponent<Image>();
    Frames(1);
    int called = 0;
    Technical::ChangeColor(image, START, FINISH, 0.5f, false, 0, [&] { ++called; });
    Technical::ExecuteOnTime(0.5f, [&] { ++called; });
    Technical::CallInNextFrame([&] { ++called; });
    scene.Destroy(technical->Object());
    Frames(60);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

// ---- Movements -------------------------------------------------------------------------

enum class Mover { World, Rect, RectDelta };

const char* Name(Mover m) {
    switch (m) {
        case Mover::World:
            return "SmoothMove";
        case Mover::Rect:
            return "SmoothMoveRect";
        case Mover::RectDelta:
            return "SmoothMoveRectDelta";
    }
    return "";
}

// Where each mover works: the world position for SmoothMove, the anchored one for the others.
Vec2 Position(Mover m, const SceneObject* o) {
    return m == Mover::World ? o->WorldPosition().XY() : o->AnchoredPosition();
}

Routine Move(Mover m, SceneObject* o, Vec2 target, float time, float pause, std::function<void()> end) {
    switch (m) {
        case Mover::World:
            return Technical::SmoothMove(o, target, time, pause, std::move(end));
        case Mover::Rect:
            return Technical::SmoothMoveRect(o, target, time, pause, std::move(end));
        case Mover::RectDelta:
            return Technical::SmoothMoveRectDelta(o, target - o->AnchoredPosition(), time, pause,
                                                  std::move(end));
    }
    return {};
}

class TechnicalMoveTest : public TechnicalTest {
protected:
    // Under a shifted and scaled parent, so that world and anchored positions differ.
    SceneObject* Moved() {
        SceneObject* parent = scene.CreateObject("Panel");
        parent->SetAnchoredPosition({100, 50});
        parent->SetLocalScale({2, 2, 1});
        SceneObject* o = scene.CreateObject("Moved", parent);
        o->SetAnchoredPosition({10, 20});
        o->SetLocalPosition({o->LocalPosition().x, o->LocalPosition().y, 5});
        return o;
    }
};

TEST_F(TechnicalMoveTest, OnlyTheWorldMoverWaitsItsPause) {
    const Vec2 target{300, -40};
    for (Mover m : {Mover::World, Mover::Rect, Mover::RectDelta}) {
        SCOPED_TRACE(Name(m));
        SceneObject* o = Moved();
        std::uint64_t endFixed = 0;
        double endTime = -1;
        const std::uint64_t startFixed = scene.FixedCount();
        owner->StartRoutine(Move(m, o, target, 0.09f, 0.5f, [&] {
            endFixed = scene.FixedCount();
            endTime = scene.Now();
        }));
        std::uint64_t reachFixed = 0;
        double reachTime = -1;
        for (int i = 0; i < 120; ++i) {
            Frames(1);  // at 60 fps a frame holds at most one fixed step
            if (reachTime < 0 && Position(m, o) == target) {
                reachFixed = scene.FixedCount();
                reachTime = scene.Now();
            }
        }
        // 0.09 s is four and a half fixed steps: the first inside the start call, the fifth
        // lands on the target.
        EXPECT_EQ(reachFixed, startFixed + 4);
        ASSERT_GT(endTime, 0);
        if (m == Mover::World) {
            EXPECT_GE(endTime, reachTime + 0.5 - 1e-6);
            EXPECT_LE(endTime, reachTime + 0.5 + FRAME + 1e-6);
            EXPECT_EQ(o->WorldPosition().z, 5.f);
        } else {
            EXPECT_EQ(endFixed, reachFixed + 1);
        }
        scene.Destroy(o->Parent());
    }
}

TEST_F(TechnicalMoveTest, MovementShorterThanAStepLandsAtOnce) {
    const Vec2 target{-70, 33};
    for (Mover m : {Mover::World, Mover::Rect, Mover::RectDelta}) {
        SCOPED_TRACE(Name(m));
        SceneObject* o = Moved();
        std::uint64_t endFrame = 0, endFixed = 0;
        const std::uint64_t startFixed = scene.FixedCount();
        owner->StartRoutine(Move(m, o, target, 0.01f, 0, [&] {
            endFrame = scene.FrameCount();
            endFixed = scene.FixedCount();
        }));
        EXPECT_EQ(Position(m, o), target);
        std::uint64_t firstFixedFrame = 0;
        while (endFrame == 0 && scene.FrameCount() < 1000) {
            Frames(1);
            if (!firstFixedFrame && scene.FixedCount() > startFixed) firstFixedFrame = scene.FrameCount();
        }
        if (m == Mover::World) {
            EXPECT_EQ(endFrame, firstFixedFrame + 1);  // a pause of 0 still waits a frame
        } else {
            EXPECT_EQ(endFixed, startFixed + 1);
            EXPECT_EQ(endFrame, firstFixedFrame);
        }
        scene.Destroy(o->Parent());
    }
}

TEST_F(TechnicalMoveTest, DeltaCountsFromWhereTheRectStandsAtStart) {
    SceneObject* o = Moved();
    Routine slide = Technical::SmoothMoveRectDelta(o, {15, 0}, 0.1f, 0, nullptr);
    EXPECT_EQ(o->AnchoredPosition(), Vec2(10, 20));  // not started: nothing moved
    o->SetAnchoredPosition({-5, 7});
    owner->StartRoutine(std::move(slide));
    Frames(30);
    EXPECT_EQ(o->AnchoredPosition(), Vec2(10, 7));
}

TEST_F(TechnicalMoveTest, InterruptedMovementNeverCallsBack) {
    for (bool destroyMoved : {true, false}) {
        SCOPED_TRACE(destroyMoved ? "moved object destroyed" : "owner destroyed");
        Owner* mover = scene.CreateObject("Mover")->AddComponent<Owner>();
        for (Mover m : {Mover::World, Mover::Rect, Mover::RectDelta}) {
            SceneObject* o = Moved();
            mover->StartRoutine(
                Move(m, o, {1, 1}, 0.2f, 0, [m] { ADD_FAILURE() << Name(m) << " called back"; }));
            if (destroyMoved) scene.Destroy(o);
        }
        Frames(3);
        if (!destroyMoved) scene.Destroy(mover->Object());
        Frames(60);
        EXPECT_EQ(scene.GetRoutines().Count(), 0u);
    }
}

// ---- The singleton rule and the small utilities ----------------------------------------

TEST_F(TechnicalTest, SecondToolboxIsDestroyedAtCreation) {
    Technical* second = scene.CreateObject("Technical (1)")->AddComponent<Technical>();
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(ErrorsContaining("Instansing of the second singleton: Technical (1)"), 1);
    EXPECT_EQ(Log::Count("Instansing of the second singleton: Technical (1)"), 1);
    Frames(1);
    EXPECT_EQ(scene.Find("Technical (1)"), nullptr);
    EXPECT_EQ(Technical::Instance(), technical);
    Technical::CallInNextFrame([] {});
    EXPECT_EQ(scene.GetRoutines().CountOwnedBy(technical), 1u);
}

TEST_F(TechnicalTest, ConsoleAppendsOnlyWhenThereIsAWidget) {
    Text* text = scene.CreateObject("Console")->AddComponent<Text>();
    text->SetText("log:");
    Technical::Console("not shown");  // no widget set
    EXPECT_EQ(text->GetText(), "log:");

    technical->console = text;
    Technical::Console("x");
    Technical::Console(5);
    Technical::Console(true);
    EXPECT_EQ(text->GetText(), "log:x  5  true  ");

    scene.Destroy(text->Object());
    Frames(1);
    Technical::Console("after");  // the widget is gone: nothing happens
    scene.Destroy(technical->Object());
    Frames(1);
    Technical::Console("no toolbox");
}

TEST(TechnicalUtilities, SwapInListAndReseize) {
    std::vector<std::string> list = {"a", "b", "c"};
    Technical::SwapInList(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    Technical::SwapInList(list, 1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_THROW(Technical::SwapInList(list, 0, 3), std::out_of_range);
    EXPECT_THROW(Technical::SwapInList(list, -1, 0), std::out_of_range);

    Scene scene;
    SceneObject* rect = scene.CreateObject("Pile");
    rect->SetLocalScale({1, 2, 3});
    Technical::ReseizeRectTransform(rect, 1.5f);
    EXPECT_EQ(rect->LocalScale(), Vec3(1.5f, 3.f, 4.5f));
}

}  // namespace
