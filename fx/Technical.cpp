#include "fx/Technical.h"

#include "engine/Log.h"
#include "engine/Scene.h"

using engine::Color;
using engine::Routine;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Interpolation that lands exactly on the end value once the progress reaches 1. The plain
// a + (b - a) * t can miss b by a rounding step, and a card that stops a hair off its pile
// would show a seam against the cards that were placed there directly.
float Towards(float a, float b, float t) { return t >= 1 ? b : engine::Lerp(a, b, t); }
Vec2 Towards(Vec2 a, Vec2 b, float t) { return {Towards(a.x, b.x, t), Towards(a.y, b.y, t)}; }
Color Towards(Color a, Color b, float t) {
    return {Towards(a.r, b.r, t), Towards(a.g, b.g, t), Towards(a.b, b.b, t), Towards(a.a, b.a, t)};
}

// Progress per fixed step of a movement lasting `time` seconds. A time that is not
// positive means "be there now": the first step lands on the target (a negative time would
// otherwise never reach it and the routine would run for ever).
float MovementIncrement(float time) { return time > 0 ? (1.f / time) * engine::Scene::FIXED_STEP : 2.f; }

// The rectangle routines share everything but how the target is found.
Routine MoveAnchored(engine::Ref<SceneObject> rect, Vec2 target, bool targetIsDelta, float time,
                     Technical::MovementEndEvent movementEndEvent) {
    if (!rect) co_return;
    const Vec2 start = rect->AnchoredPosition();
    if (targetIsDelta) target = start + target;
    const float increment = MovementIncrement(time);
    float t = 0;
    do {
        t += increment;
        rect->SetAnchoredPosition(Towards(start, target, t));
        co_await engine::NextFixedStep{};
        if (!rect) co_return;
    } while (t <= 1);
    if (movementEndEvent) movementEndEvent();
}

Routine CallAfterOneFrame(Technical::EventInNextFrame eventInNextFrame) {
    co_await engine::NextFrame{};
    if (eventInNextFrame) eventInNextFrame();
}

// Progress of a fade per frame. A fade of no length jumps to its end colour (dividing by
// it would make the colour NaN when the frame time is 0 too).
float FadeIncrement(float dt, float time) { return time > 0 ? dt / time : 1.f; }

// One way of a fade. The end test comes before the step in each frame, so the caller goes
// on one frame after the last colour was set; the menus that chain fades are timed on that.
Routine FadePhase(engine::Ref<engine::Graphic> graphic, Color from, Color to, float time, bool& graphicGone) {
    float timer = 0, factor = 0;
    while (timer <= time) {
        if (!graphic) {
            graphicGone = true;
            co_return;
        }
        const float dt = engine::Time::DeltaTime();
        timer += dt;
        factor += FadeIncrement(dt, time);
        graphic->SetColor(Towards(from, to, factor));
        co_await engine::NextFrame{};
    }
}

// A field of the date string as a decimal integer: digits only, no sign, no spaces.
int DateField(std::string_view text, std::string_view whole) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("ConvertDateStringToDateTime: not a date: " + std::string(whole));
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

namespace fx {

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool DateTime::IsValid() const {
    return IsValidDate(year, month, day) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

}  // namespace fx

void Technical::Awake() {
    // Nothing else to set up: a clone is already on its way out when this returns false.
    RegisterSingleton();
}

void Technical::SingletonCloneCreated(engine::Component* singletonSecond) {
    fx::SingletonCloneCreated(singletonSecond);
}

Routine Technical::SmoothMove(SceneObject* objectMoved, Vec2 target, float time, float pause,
                              MovementEndEvent movementEndEvent) {
    engine::Ref<SceneObject> moved(objectMoved);
    if (!moved) co_return;
    const Vec3 start = moved->WorldPosition();
    const float increment = MovementIncrement(time);
    float t = 0;
    do {
        t += increment;
        Vec2 at = Towards(start.XY(), target, t);
        moved->SetWorldPosition({at.x, at.y, start.z});
        co_await engine::NextFixedStep{};
        if (!moved) co_return;
    } while (t <= 1);
    co_await engine::WaitSeconds{pause};
    if (movementEndEvent) movementEndEvent();
}

Routine Technical::SmoothMoveRect(SceneObject* rectMoved, Vec2 target, float time, float /*pause*/,
                                  MovementEndEvent movementEndEvent) {
    return MoveAnchored(engine::Ref<SceneObject>(rectMoved), target, false, time,
                        std::move(movementEndEvent));
}

Routine Technical::SmoothMoveRectDelta(SceneObject* rectMoved, Vec2 deltaMovementRect, float time,
                                       float /*pause*/, MovementEndEvent movementEndEvent) {
    return MoveAnchored(engine::Ref<SceneObject>(rectMoved), deltaMovementRect, true, time,
                        std::move(movementEndEvent));
}

void Technical::ChangeColor(engine::Graphic* component, Color colorStart, Color colorFinish, float time,
                            bool isReturnColor, float pause, AnimationEndEvent eventEnd) {
    StartOnToolbox(
        SmoothColor(component, colorStart, colorFinish, time, isReturnColor, pause, std::move(eventEnd)));
}

Routine Technical::SmoothColor(engine::Graphic* component, Color colorStart, Color colorFinish, float time,
                               bool isReturnColor, float pause, AnimationEndEvent eventEnd) {
    engine::Ref<engine::Graphic> graphic(component);
    bool graphicGone = false;
    co_await FadePhase(graphic, colorStart, colorFinish, time, graphicGone);
    if (graphicGone) co_return;
    if (isReturnColor) {
        while (pause > 0) {
            pause -= engine::Time::DeltaTime();
            engine::Time::WakeWithin(pause);
            co_await engine::NextFrame{};
        }
        co_await FadePhase(graphic, colorFinish, colorStart, time, graphicGone);
        if (graphicGone) co_return;
    }
    if (eventEnd) eventEnd();
}

void Technical::ExecuteOnTime(float time, TimerEvent timerEvent) {
    StartOnToolbox(TimerWithEvent(time, std::move(timerEvent)));
}

Routine Technical::TimerWithEvent(float time, TimerEvent timerEvent) {
    // A time of 0 or less is due at once, even when the frame time is still 0 (a call made
    // before the first frame) and the subtraction alone would leave it at 0.
    if (time > 0) {
        for (;;) {
            time -= engine::Time::DeltaTime();
            if (time < 0) break;
            engine::Time::WakeWithin(time);
            co_await engine::NextFrame{};
        }
    }
    if (!timerEvent) throw std::invalid_argument("TimerWithEvent: the timer event is absent");
    timerEvent();
}

void Technical::CallInNextFrame(EventInNextFrame eventInNextFrame) {
    StartOnToolbox(CallAfterOneFrame(std::move(eventInNextFrame)));
}

std::string Technical::TwoDigitNumber(int number) {
    std::string text = std::to_string(number);
    // Taken as unsigned, negatives are huge: only 0..9 get the "0".
    if (static_cast<unsigned>(number) <= 9u) text.insert(0, "0");
    return text;
}

std::string Technical::ConvertDateTimeToDateString(const fx::DateTime& dateTime) {
    return TwoDigitNumber(dateTime.year) + "-" + TwoDigitNumber(dateTime.month) + "-" +
           TwoDigitNumber(dateTime.day);
}

std::optional<fx::DateTime> Technical::ConvertDateStringToDateTime(
    std::optional<std::string_view> dateString) {
    engine::Log::Info("ConvertDateStringToDateTime   " + std::string(dateString.value_or("")));
    if (!dateString || dateString->empty()) return std::nullopt;
    std::string_view s = *dateString;
    if (s.size() < 10)
        throw std::invalid_argument("ConvertDateStringToDateTime: too short for a date: " + std::string(s));
    fx::DateTime date;
    date.year = DateField(s.substr(0, 4), s);
    date.month = DateField(s.substr(5, 2), s);
    date.day = DateField(s.substr(8, 2), s);
    if (!fx::DateTime::IsValidDate(date.year, date.month, date.day))
        throw std::invalid_argument("ConvertDateStringToDateTime: no such day: " + std::string(s));
    return date;
}

void Technical::ReseizeRectTransform(SceneObject* rect, float factor) {
    if (!rect) return;
    Vec3 scale = rect->LocalScale();
    rect->SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
}

engine::Text* Technical::ConsoleText() {
    Technical* self = Instance();
    return self ? self->console.Get() : nullptr;
}

void Technical::StartOnToolbox(Routine routine) {
    if (Technical* self = Instance()) {
        self->StartRoutine(std::move(routine));
    } else if (engine::Scene* scene = engine::Scene::Current()) {
        scene->GetRoutines().Start(nullptr, std::move(routine));
    }
}
