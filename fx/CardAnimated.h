// One card of a card-show figure: it flies in from the centre of the table to its place,
// spinning and growing, and may carry a physics body that the blow-up throws.
#pragma once

#include "engine/Physics2D.h"
#include "engine/Routine.h"

class CardAnimated : public engine::Component {
public:
    engine::Rigidbody2D* rigidbody2d = nullptr;

    void Awake() override;
    // Starts the fly-in when the card's object is active.
    void ShowCard();
    engine::Routine Appearing();

    static constexpr float FLY_IN_SPEED = 0.5f;  // of the way per second
    static constexpr float TURNS_PER_SECOND_DEGREES = 720;
};
