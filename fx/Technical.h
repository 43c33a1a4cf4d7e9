// The game's toolbox: timed movement of objects and rectangles, colour fades, delayed and
// next-frame calls, the date string that the cloud records and the daily features share,
// the singleton rule's clone report, an optional on-screen console, and two one-liners.
// Every operation is static; the routines that some of them start run on the one
// Technical object of the scene, so they stop with it and outlive whoever asked for them.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "fx/Singleton.h"

namespace fx {

// A calendar date with a time of day, no time zone. The game only ever exchanges dates
// (at midnight) through the date string, so this stays a plain record: the proleptic
// Gregorian calendar, years 1 to 9999, seconds without fractions.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    static bool IsValidDate(int year, int month, int day);
    // A real calendar date and a time of day inside 00:00:00..23:59:59.
    bool IsValid() const;
    // The same day at 00:00:00.
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }

    constexpr auto operator<=>(const DateTime&) const = default;
};

}  // namespace fx

class Technical : public engine::Component, public fx::Singleton<Technical> {
public:
    using AnimationEndEvent = std::function<void()>;
    using MovementEndEvent = std::function<void()>;
    using EventInNextFrame = std::function<void()>;
    using TimerEvent = std::function<void()>;

    // The on-screen diagnostic console, set in the scene when one is wanted. Held weakly so
    // that a console removed from the screen simply stops receiving lines.
    engine::Ref<engine::Text> console;

    void Awake() override;

    // Logs the clone as an error and destroys its whole scene object.
    static void SingletonCloneCreated(engine::Component* singletonSecond);

    // Movements are paced by fixed simulation steps, not frames, so a slide lasts the same
    // simulated time at any frame rate. None of them is started: the caller starts it on an
    // owner of its choice, and it stops with that owner without calling back. A moved object
    // that is destroyed mid-way ends the movement the same silent way.
    //
    // The world position moves to target (z kept), then `pause` seconds pass (one wait even
    // for 0, so the callback comes at least a frame later), then the callback.
    static engine::Routine SmoothMove(engine::SceneObject* objectMoved, engine::Vec2 target, float time,
                                      float pause, MovementEndEvent movementEndEvent);
    // The anchored position moves to target; the callback follows at the next fixed step.
    // `pause` is accepted for symmetry with SmoothMove and has no effect.
    static engine::Routine SmoothMoveRect(engine::SceneObject* rectMoved, engine::Vec2 target, float time,
                                          float pause, MovementEndEvent movementEndEvent);
    // As SmoothMoveRect, to where the rectangle stands when the routine starts + delta.
    static engine::Routine SmoothMoveRectDelta(engine::SceneObject* rectMoved, engine::Vec2 deltaMovementRect,
                                               float time, float pause, MovementEndEvent movementEndEvent);

    // Fades the graphic's colour (all four channels) from colorStart to colorFinish over
    // `time` seconds of frame time; with isReturnColor it holds for `pause` seconds and fades
    // back. eventEnd comes one frame after the last colour was set. A graphic destroyed
    // mid-way ends the fade silently. ChangeColor starts the fade on the Technical object.
    static void ChangeColor(engine::Graphic* component, engine::Color colorStart, engine::Color colorFinish,
                            float time, bool isReturnColor, float pause, AnimationEndEvent eventEnd);
    static engine::Routine SmoothColor(engine::Graphic* component, engine::Color colorStart,
                                       engine::Color colorFinish, float time, bool isReturnColor, float pause,
                                       AnimationEndEvent eventEnd);

    // Counts `time` down by the frame time, the first time inside the starting call, so a
    // time of 0 or less fires before ExecuteOnTime returns. An absent timerEvent is a fault
    // of the caller: the routine fails (and the failure is logged) when the time runs out.
    static void ExecuteOnTime(float time, TimerEvent timerEvent);
    static engine::Routine TimerWithEvent(float time, TimerEvent timerEvent);

    // One frame later, even if the caller is gone by then.
    static void CallInNextFrame(EventInNextFrame eventInNextFrame);

    // Exchanges two entries in place; an index outside the list throws std::out_of_range.
    template <class List>
    static void SwapInList(List& list, int indexA, int indexB) {
        const auto size = std::size(list);
        if (indexA < 0 || indexB < 0 || std::size_t(indexA) >= size || std::size_t(indexB) >= size)
            throw std::out_of_range("SwapInList: index outside the list");
        using std::swap;
        swap(list[std::size_t(indexA)], list[std::size_t(indexB)]);
    }

    // Decimal text with a leading "0" for 0 to 9 only: 7 -> "07", 2019 -> "2019", -3 -> "-3".
    static std::string TwoDigitNumber(int number);
    // "2019-03-07" for any time on 7 March 2019.
    static std::string ConvertDateTimeToDateString(const fx::DateTime& dateTime);
    // Empty for an absent or empty string, else that date at midnight. The year, month and
    // day are read from characters 0-3, 5-6 and 8-9; the separators are not examined.
    // Throws std::invalid_argument for a string shorter than ten characters, a field that is
    // not a decimal integer, or numbers that are not a calendar date.
    static std::optional<fx::DateTime> ConvertDateStringToDateTime(
        std::optional<std::string_view> dateString);

    // Multiplies the local scale, all three axes, by factor.
    static void ReseizeRectTransform(engine::SceneObject* rect, float factor);

    // Appends the value's text and two spaces to the console, if the scene has one. The
    // value is only formatted when there is somewhere to show it.
    template <class T>
    static void Console(const T& obj) {
        engine::Text* text = ConsoleText();
        if (!text) return;
        std::ostringstream out;
        out << std::boolalpha << obj;
        text->SetText(text->GetText() + out.str() + "  ");
    }

private:
    static engine::Text* ConsoleText();
    // Runs the routine on the Technical object; with none in the scene (a test of another
    // part, a bare tool), it runs unowned on the current scene rather than being dropped.
    static void StartOnToolbox(engine::Routine routine);
};
