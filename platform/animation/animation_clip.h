#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"

#include <string>
#include <vector>

namespace platform {

// What a clip does after its last key: stop there (Once), start over (Loop), or hold the last
// pose and keep counting as playing (ClampForever).
enum class WrapMode { Once, Loop, ClampForever };

// One key: a time in seconds from the clip start and a value (three numbers: a position,
// Euler degrees, or a scale).
struct AnimationKey {
    float t = 0;
    Vec3 value{0, 0, 0};
};

// The keyframes of one local property of the animated object or of a descendant ("path",
// relative, "" for the object itself). Values between keys are interpolated linearly.
struct AnimationCurve {
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
    std::string path;
    Property property = Property::LocalPosition;
    std::vector<AnimationKey> keys;

    Vec3 Sample(float t) const;
};

// A named clip of keyframed local transforms. length in seconds (0 = the last key's time).
struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;

    float Length() const;
};

} // namespace platform

template <> struct platform::EnumTraits<platform::WrapMode> {
    static constexpr std::string_view typeName = "WrapMode";
    static constexpr std::array<std::string_view, 3> names{"Once", "Loop", "ClampForever"};
};
template <> struct platform::EnumTraits<platform::AnimationCurve::Property> {
    static constexpr std::string_view typeName = "AnimationProperty";
    static constexpr std::array<std::string_view, 3> names{"localPosition", "localEulerAngles", "localScale"};
};
template <> struct platform::RecordTraits<platform::AnimationKey> {
    static constexpr std::string_view typeName = "AnimationKey";
    static void Describe(platform::RecordBuilder<platform::AnimationKey>& b) {
        b.Field("t", &platform::AnimationKey::t).Field("value", &platform::AnimationKey::value);
    }
};
template <> struct platform::RecordTraits<platform::AnimationCurve> {
    static constexpr std::string_view typeName = "AnimationCurve";
    static void Describe(platform::RecordBuilder<platform::AnimationCurve>& b) {
        b.Field("path", &platform::AnimationCurve::path)
            .Field("property", &platform::AnimationCurve::property)
            .Field("keys", &platform::AnimationCurve::keys);
    }
};
template <> struct platform::RecordTraits<platform::AnimationClip> {
    static constexpr std::string_view typeName = "AnimationClip";
    static void Describe(platform::RecordBuilder<platform::AnimationClip>& b) {
        b.Field("name", &platform::AnimationClip::name)
            .Field("length", &platform::AnimationClip::length)
            .Field("wrapMode", &platform::AnimationClip::wrapMode)
            .Field("curves", &platform::AnimationClip::curves);
    }
};
