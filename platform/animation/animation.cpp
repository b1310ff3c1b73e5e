/*
 * Plays clips by writing sampled curve values to the transforms of an object and its children.
 * Play and CrossFade lead to Begin, which records the starting pose and joins the AnimationSystem;
 * the system then calls Advance each step, and Apply writes the pose. While a clip plays, playing
 * and the targets point into clips, so that container must not change until the clip ends or Stop
 * is called.
 */
#include "platform/animation/animation.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <algorithm>

namespace platform {

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::optional<float> Animation::ClipLength(std::string_view name) const {
    if (const AnimationClip* c = GetClip(name)) return c->Length();
    return std::nullopt;
}

bool Animation::Play() {
    // A clip name that is set but not found fails with a warning; there is no fallback to the
    // first clip.
    if (!clip.empty()) return Play(clip);
    if (clips.empty()) {
        world().log.Warning("Animation on \"" + gameObject().name() + "\" has no clips");
        return false;
    }
    return Play(clips.front().name);
}

bool Animation::Play(std::string_view name) {
    return CrossFade(name, 0.0f);
}

// The fade starts from the pose the object has now. The previous clip stops at once and is not
// sampled during the fade.
bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
    const AnimationClip* c = GetClip(name);
    if (!c) {
        world().log.Warning("Animation on \"" + gameObject().name() + "\" has no clip \"" + std::string(name) + "\"");
        return false;
    }
    if (!gameObject().activeInHierarchy()) return false;
    Begin(*c, std::max(0.0f, fadeSeconds));
    return true;
}

void Animation::Begin(const AnimationClip& c, float fade) {
    playing = &c;
    elapsed = 0;
    fadeLength = fade;
    targets.clear();
    for (const auto& curve : c.curves) {
        Transform* t = &transform();
        if (!curve.path.empty()) {
            t = transform().Find(curve.path);
            if (!t) {
                world().log.Warning("Animation clip \"" + c.name + "\" on \"" + gameObject().name() +
                                    "\" animates a missing child \"" + curve.path + "\"");
                continue;
            }
        }
        // The current value is stored before the first Apply below changes it, since the fade
        // blends from it.
        Target target{t, curve.property, &curve, {}};
        switch (curve.property) {
        case AnimationCurve::Property::LocalPosition:
            target.from = t->localPosition();
            break;
        case AnimationCurve::Property::LocalEulerAngles:
            target.from = t->localEulerAngles();
            break;
        case AnimationCurve::Property::LocalScale:
            target.from = t->localScale();
            break;
        }
        targets.push_back(target);
    }
    if (auto* sys = world().Get<AnimationSystem>()) sys->Add(*this);
    // With a fade, weight 0 keeps the present pose; without one, the clip's first pose shows at
    // once.
    Apply(fade > 0 ? 0.0f : 1.0f);
}

namespace {
// Euler blend along the shorter way round for each axis.
Vec3 BlendAngles(const Vec3& a, const Vec3& b, float w) {
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        // Going from 350 to 10 gives 10 - 350 + 540 = 200, and 200 - 180 = 20, so the angle turns
        // forward by 20 and not back by 340.
        float d = std::fmod(b[i] - a[i] + 540.0f, 360.0f) - 180.0f;
        out[i] = a[i] + d * w;
    }
    return out;
}
} // namespace

void Animation::Apply(float weight) {
    if (!playing) return;
    float t = elapsed;
    float len = playing->Length();
    // Only the sample time wraps: 5 s into a 2 s loop samples at 1 s, while elapsed runs on, so
    // the fade does not start over.
    if (playing->wrapMode == WrapMode::Loop && len > 0) t = std::fmod(elapsed, len);
    for (auto& target : targets) {
        Vec3 v = target.curve->Sample(t);
        switch (target.property) {
        case AnimationCurve::Property::LocalPosition:
            target.transform->SetLocalPosition(target.from + (v - target.from) * weight);
            break;
        case AnimationCurve::Property::LocalEulerAngles:
            // At full weight the curve's own angles are written; the blend could end on 370 where
            // the curve says 10.
            target.transform->SetLocalEulerAngles(weight >= 1 ? v : BlendAngles(target.from, v, weight));
            break;
        case AnimationCurve::Property::LocalScale:
            target.transform->SetLocalScale(target.from + (v - target.from) * weight);
            break;
        }
    }
}

void Animation::Advance(float dt) {
    if (!playing) return;
    elapsed += dt;
    float weight = fadeLength > 0 ? std::min(1.0f, elapsed / fadeLength) : 1.0f;
    Apply(weight);
    // The last pose is written at full weight, even if the fade is longer than the clip. The
    // system drops the component after this step.
    if (playing->wrapMode == WrapMode::Once && elapsed >= playing->Length()) {
        elapsed = playing->Length();
        Apply(1.0f);
        playing = nullptr;
        targets.clear();
    }
}

void Animation::Stop() {
    playing = nullptr;
    targets.clear();
    if (auto* sys = world().Get<AnimationSystem>()) sys->Remove(*this);
}

void Animation::Stop(std::string_view name) {
    if (playing && playing->name == name) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing && playing->name == name;
}

void Animation::Start() {
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::OnDisable() {
    Stop();
}

void AnimationSystem::Add(Animation& a) {
    // A second entry would advance the same animation twice per step.
    if (std::find(active.begin(), active.end(), &a) == active.end()) active.push_back(&a);
}

void AnimationSystem::Remove(Animation& a) {
    // The entry is nulled, not erased, so the other positions hold; Animate sweeps out the nulls
    // at its end.
    std::replace(active.begin(), active.end(), &a, static_cast<Animation*>(nullptr));
}

void AnimationSystem::Animate(float dt, float) {
    // Works on a copy, so Add and Remove may change active during the loop.
    stepping.assign(active.begin(), active.end());
    for (Animation* a : stepping) {
        if (!a) continue;
        a->Advance(dt);
        if (!a->isPlaying()) Remove(*a);
    }
    std::erase(active, nullptr);
}

void Animation::Describe(TypeRegistry& registry) {
    registry.Register<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("clip", &Animation::clip)
        .MethodJson("Play", 1,
                    [](Animation& a, const Json& j) -> ValueResult {
                        if (j.is_null()) {
                            a.Play();
                            return {};
                        }
                        if (!j.is_string()) return MakeError("expected a clip name");
                        a.Play(j.get<std::string>());
                        return {};
                    })
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

} // namespace platform
