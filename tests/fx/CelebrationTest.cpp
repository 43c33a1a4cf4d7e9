/*
 * Steps a scene at 60 frames a second to check when a card show throws its cards, when it ends and
 * who hears of it, and how the rocket launchers start and stop. The show tests build a figure with
 * MakeShow and run StartAnimation as a routine on the show itself, so only scene steps carry it
 * on. A show is destroyed at its end, so plain pointers to it or its cards are good only until
 * then. The rocket test uses no show: static Rocket calls drive the launchers.
 */
#include <gtest/gtest.h>

#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "fx/CoroutinesManager.h"
#include "fx/CardAnimated.h"
#include "fx/CardsAnimationManager.h"
#include "fx/Rocket.h"

using engine::Vec2;
using Type = CardsAnimationManager::Type;

namespace {

// A figure of three cards, the last without a body; a holder for the fireworks.
struct CelebrationTest : ::testing::Test {
    engine::Scene scene;
    CoroutinesManager* holder = scene.CreateObject("CoroutinesManager")->AddComponent<CoroutinesManager>();

    CardsAnimationManager* MakeShow(Type type) {
        engine::SceneObject* root = scene.CreateObject("Show");
        // Kept inactive until the type and the cards are set, so the show never becomes active
        // with half a figure.
        root->SetActive(false);
        auto* show = root->AddComponent<CardsAnimationManager>();
        show->type = type;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* card = root->AddChild("Card");
            card->SetAnchoredPosition({100.f * float(i), 50});
            if (i < 2) card->AddComponent<engine::Rigidbody2D>();
            show->cards.push_back(card->AddComponent<CardAnimated>());
        }
        root->SetActive(true);
        return show;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, since the cast alone would cut down: 2.45
        // s gives 147 frames, 0.1 s gives 6.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) scene.Step(1.f / 60);
    }
    // Gravity above zero is the sign of the blow-up; a card without a body counts as not thrown.
    static bool Thrown(CardAnimated* card) { return card->rigidbody2d && card->rigidbody2d->GravityScale() > 0; }
};

TEST_F(CelebrationTest, YouWinBlowsUpAfterTheFlyInAndEndsFiveSecondsLater) {
    CardsAnimationManager* show = MakeShow(Type::YouWin);
    engine::Ref<CardsAnimationManager> ref(show);
    int ends = 0;
    show->OnEnd([&] { ++ends; });
    CardAnimated* first = show->cards[0];
    CardAnimated* bodiless = show->cards[2];
    show->StartRoutine(show->StartAnimation());
    Seconds(2.45f);
    EXPECT_FALSE(Thrown(first));
    Seconds(0.1f);
    EXPECT_TRUE(Thrown(first));
    EXPECT_GT(first->rigidbody2d->Velocity().y, 0);  // thrown upwards
    EXPECT_EQ(bodiless->rigidbody2d, nullptr);        // nothing to throw: left alone
    // 153 frames have run, and these 294 bring the total to 447, or 7.45 s. The next 12 reach 7.65
    // s, so the end must fall between the two.
    Seconds(4.9f);
    EXPECT_EQ(ends, 0);
    Seconds(0.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ref);  // the show is gone with its cards
}

TEST_F(CelebrationTest, SwordNeverBlowsUpAndCastleBehavesLikeCrown) {
    for (Type type : {Type::Sword, Type::Crown, Type::Castle}) {
        CardsAnimationManager* show = MakeShow(type);
        bool ended = false, thrown = false;
        CardAnimated* card = show->cards[0];
        // The step that ends the show also takes its cards, so the loop must check this reference
        // before looking at the card again.
        engine::Ref<CardAnimated> cardRef(card);
        show->OnEnd([&] { ended = true; });
        show->StartRoutine(show->StartAnimation());
        // At most 1200 frames, so a show that never ends fails the check below instead of hanging
        // the test.
        for (int frame = 0; frame < 60 * 20 && !ended; ++frame) {
            scene.Step(1.f / 60);
            if (cardRef && Thrown(cardRef.Get())) thrown = true;
        }
        EXPECT_TRUE(ended) << int(type);
        EXPECT_EQ(thrown, type != Type::Sword) << int(type);
    }
}

TEST_F(CelebrationTest, EachWinHearsOnlyTheEndOfItsOwnShow) {
    CardsAnimationManager* first = MakeShow(Type::YouWin);
    int firstEnds = 0, secondEnds = 0;
    first->OnEnd([&] { ++firstEnds; });
    first->StartRoutine(first->StartAnimation());
    Seconds(1);
    CardsAnimationManager* second = MakeShow(Type::YouWin);
    second->OnEnd([&] { ++secondEnds; });
    second->StartRoutine(second->StartAnimation());
    // The first show is now 8 s old and past its end; the second is only 7 s old and still
    // running.
    Seconds(7);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 0);
    Seconds(1.2f);
    EXPECT_EQ(firstEnds, 1);
    EXPECT_EQ(secondEnds, 1);
}

TEST_F(CelebrationTest, AnInactiveFigureCardDoesNotFlyIn) {
    CardsAnimationManager* show = MakeShow(Type::YouWin);
    engine::SceneObject* hidden = show->cards[1]->Object();
    hidden->SetActive(false);
    show->StartRoutine(show->StartAnimation());
    scene.Step(1.f / 60);
    EXPECT_EQ(hidden->WorldPosition().x, 100);  // never moved towards the centre
    EXPECT_NE(show->cards[0]->Object()->LocalScale().x, 1);  // the active one is flying in
}

TEST_F(CelebrationTest, ClosingThePopUpStopsTheShootingAndTheNextWinStartsFromTheFirstLauncher) {
    std::vector<engine::ParticleSystem*> rockets;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* o = scene.CreateObject("Rocket");
        auto* effect = o->AddComponent<engine::ParticleSystem>();
        // A looping effect does not run out by itself, so silence later can only come from
        // StopShooting.
        effect->settings.emissionRate = 10, effect->settings.loop = true;
        o->AddComponent<Rocket>()->rocketMain = effect;
        rockets.push_back(effect);
    }
    Rocket::StartShooting();
    EXPECT_TRUE(rockets[0]->IsPlaying());
    Seconds(0.55f);
    EXPECT_TRUE(rockets[1]->IsPlaying());
    Rocket::StopShooting();
    // Long enough for a launch still pending to show itself, the third launcher's included.
    Seconds(1);
    for (auto* r : rockets) EXPECT_FALSE(r->IsPlaying());
    Rocket::StartShooting();
    EXPECT_TRUE(rockets[0]->IsPlaying());
    EXPECT_FALSE(rockets[1]->IsPlaying());
}

}  // namespace
