// A write to the cloud database that the caller waits on and learns the outcome of: the
// daily results and the bonus claim must be sent again until the database has them, and a
// write that is only started (FirebaseDatabaseScript::WriteValue) never says whether it
// arrived. One update replaces several nodes at once (a multi-path update: each key of
// `children` is a path below `path`), and the database applies all of them or none, so a
// result and the crown it earns can never be stored one without the other.
#pragma once

#include <string>

#include "engine/Json.h"
#include "engine/Routine.h"

class CloudUpdate {
public:
    // Sends the update and waits for the answer; `confirmed` becomes true only when the
    // database answered that it stored every child. A failure (no database, no answer
    // within the time-out, a refusal) is logged as a warning and leaves it false. The
    // player's credential goes with it, as with every write. Stopped with its owner, the
    // request is cancelled (the database may still have applied it: sending the same
    // update again is harmless).
    static engine::Routine Patch(std::string path, engine::Json children, bool& confirmed);
};
