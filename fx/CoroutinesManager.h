// The one object on which the game's long-running routines run. It keeps the handles of
// the routines that somebody must stop later; starting a game stops everything on it.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"

class CoroutinesManager : public engine::Component, public fx::Singleton<CoroutinesManager> {
public:
    engine::RoutineHandle hintTimer;
    engine::RoutineHandle gameTimer;
    engine::RoutineHandle timeAttackTimer;
    engine::RoutineHandle rocketsShooter;
    engine::RoutineHandle orientationChecker;
    engine::RoutineHandle timerToRefreshFinalStackSeriesCounter;
    engine::RoutineHandle dailyChallengeRefresher;
    // The save that follows the last move by a moment (GameResume::SaveSoon).
    engine::RoutineHandle gameSaver;

    void Awake() override;

    // Starts a routine on the holder (shorthand for everyone who runs work here).
    static engine::RoutineHandle Run(engine::Routine routine);
    static void Stop(engine::RoutineHandle& handle);
    static bool IsRunning(engine::RoutineHandle handle);
    void StopEverything();
};
