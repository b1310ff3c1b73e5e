#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>

namespace platform {
class AudioSource;
class Text;
} // namespace platform

namespace game {

// Types a message into a label one character at a time, typingSpeed seconds (scaled game time)
// apart, restarting its click sound on every character. A markup tag goes in whole with the
// character after it, so the label never shows half a tag. A message of n characters outside its
// tags takes n * typingSpeed seconds; there is no pause after the last.
// StartTyping restarts from an empty label; StopTyping shows the whole message at once.
class TypingText : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Text> uiText; // the label on the same object when not set
    std::string fullMessage;
    float typingSpeed = 0.05f; // seconds per character
    platform::Ref<platform::AudioSource> typingSound;
    bool startTypingOnAwake = true;
    platform::RoutineHandle typingCoroutine;

    void Awake() override;
    void StartTyping(std::string message);
    void StopTyping();

    platform::Routine TypeMessage();
};

} // namespace game
