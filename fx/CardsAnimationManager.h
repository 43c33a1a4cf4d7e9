// A card show after a win: a figure of cards flies in, moves after its kind and is blown
// apart, then the show tells whoever waits for it and goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Routine.h"
#include "engine/Timeline.h"

class CardAnimated;

class CardsAnimationManager : public engine::Component {
public:
    enum class Type { Sword = 0, Crown = 1, Packman = 2, Smile = 3, YouWin = 4, Castle = 5, Club = 6, Diamond = 7, Heart = 8, Spade = 9 };
    using AnimationEndHandler = std::function<void(CardsAnimationManager* sender)>;

    std::vector<CardAnimated*> cards;
    Type type = Type::YouWin;
    engine::Timeline* timeline = nullptr;  // Packman and Smile

    // The end of a show: raised once per show, with the show as sender.
    static std::uint64_t SubscribeAnimationEnd(AnimationEndHandler handler);
    static void UnsubscribeAnimationEnd(std::uint64_t id);
    // Calls `then` when this show (and no other) ends.
    void OnEnd(std::function<void()> then);

    // Copies a random figure under the interface and starts its show.
    // Makes one of the figures under the parent (the interface's canvas) and starts it.
    static CardsAnimationManager* PlayRandomAnimation(engine::SceneObject* parent);
    engine::Routine StartAnimation();
    void BlowUpCards();
    void OnAnimationEnd();

    static constexpr float FLY_IN_WAIT = 2.5f;
    static constexpr float END_WAIT = 5.0f;

private:
    engine::Routine Spin(float factor);
    engine::Routine FlyOff();
    float speed_ = 0;
};
