// Keyframed animation of objects: tracks of (time, value) keys on a property of a target
// object, interpolated linearly, played on frames. The celebration figures play them.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;

class Timeline : public Component {
public:
    enum class Property { PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Alpha };
    struct Key {
        float time;
        float value;
    };
    struct Track {
        Ref<SceneObject> target;
        Property property;
        std::vector<Key> keys;  // in time order
    };

    std::vector<Track> tracks;
    bool loop = false;

    Track& AddTrack(SceneObject* target, Property property, std::vector<Key> keys);
    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    float Duration() const;
    float CurrentTime() const { return time_; }
    // Sets every track to its value at time t.
    void Evaluate(float t);
    void Update() override;

    static float ValueAt(const std::vector<Key>& keys, float t);

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace engine
