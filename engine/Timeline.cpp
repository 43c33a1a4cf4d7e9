/*
 * Plays keyframe tracks by writing interpolated values straight into scene objects. Play rewinds
 * and applies the first values at once; each Update then advances the clock, wraps or ends it at
 * the latest last key among the tracks, and passes the time to Evaluate, which samples every track
 * through ValueAt.
 */
#include "engine/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

Timeline::Track& Timeline::AddTrack(SceneObject* target, Property property, std::vector<Key> keys) {
    tracks.push_back({Ref<SceneObject>(target), property, std::move(keys)});
    // The reference points into the vector, so a later AddTrack may invalidate it.
    return tracks.back();
}

void Timeline::Play() {
    playing_ = true;
    time_ = 0;
    Evaluate(0);
}

float Timeline::Duration() const {
    float d = 0;
    for (const Track& track : tracks)
        if (!track.keys.empty()) d = std::max(d, track.keys.back().time);
    return d;
}

float Timeline::ValueAt(const std::vector<Key>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    // The first key at or after t closes the segment: keys (0, 10) and (2, 20) give 15 at t = 1.
    // Of two keys sharing a time, the earlier supplies the value at that instant and the later
    // starts the next segment.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
        }
    return keys.back().value;
}

void Timeline::Evaluate(float t) {
    for (Track& track : tracks) {
        SceneObject* o = track.target.Get();
        if (!o || track.keys.empty()) continue;
        float v = ValueAt(track.keys, t);
        // Read afresh for each track, so X and Y tracks on one object keep each other's result.
        Vec2 p = o->AnchoredPosition();
        Vec3 s = o->LocalScale();
        switch (track.property) {
            case Property::PositionX: o->SetAnchoredPosition({v, p.y}); break;
            case Property::PositionY: o->SetAnchoredPosition({p.x, v}); break;
            case Property::Rotation: o->SetLocalRotation(v); break;
            case Property::Scale: o->SetLocalScale({v, v, s.z}); break;
            case Property::ScaleX: o->SetLocalScale({v, s.y, s.z}); break;
            case Property::ScaleY: o->SetLocalScale({s.x, v, s.z}); break;
            case Property::Alpha:
                for (Component* c : o->Components())
                    if (auto* g = dynamic_cast<Graphic*>(c)) {
                        Color col = g->GetColor();
                        col.a = v;
                        g->SetColor(col);
                    }
                break;
        }
    }
}

void Timeline::Update() {
    if (!playing_) return;
    time_ += Time::DeltaTime();
    float duration = Duration();
    if (time_ >= duration) {
        if (loop && duration > 0) {
            // Keeps the overshoot: 2.1 in a 2-second loop becomes 0.1.
            time_ = std::fmod(time_, duration);
        } else {
            time_ = duration;
            playing_ = false;
        }
    }
    Evaluate(time_);
}

}  // namespace engine
