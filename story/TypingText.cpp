#include "story/TypingText.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/text.h"
#include "story/TextSteps.h"

namespace game {

void TypingText::Awake() {
    if (!uiText) uiText = GetComponent<platform::Text>();
    if (startTypingOnAwake && !fullMessage.empty()) StartTyping(fullMessage);
}

void TypingText::StartTyping(std::string message) {
    fullMessage = std::move(message);
    // Two routines on one label would interleave their characters, since each appends to the text
    // it finds there.
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = StartRoutine(TypeMessage());
}

void TypingText::StopTyping() {
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = {};
    if (platform::Text* label = uiText.Get()) label->SetText(fullMessage);
}

platform::Routine TypingText::TypeMessage() {
    if (platform::Text* label = uiText.Get()) label->SetText("");
    std::size_t at = 0;
    while (at < fullMessage.size()) {
        // A markup tag goes in whole and takes no time.
        if (const std::size_t tag = story_text::TagLength(fullMessage, at)) {
            if (platform::Text* label = uiText.Get()) label->SetText(label->text() + fullMessage.substr(at, tag));
            at += tag;
            continue;
        }
        const std::size_t length = story_text::CharacterLength(fullMessage, at);
        if (platform::Text* label = uiText.Get()) label->SetText(label->text() + fullMessage.substr(at, length));
        at += length;
        if (platform::AudioSource* sound = typingSound.Get()) sound->Play(); // from the start, even if still playing
        // A character beyond the basic plane counts twice, as it does on the phones' strings.
        co_await platform::WaitSeconds(typingSpeed * static_cast<float>(length == 4 ? 2 : 1));
    }
}

void TypingText::Describe(platform::TypeRegistry& registry) {
    using T = TypingText;
    registry.Register<T>("TypingText")
        .Field("uiText", &T::uiText)
        .Field("fullMessage", &T::fullMessage)
        .Field("typingSpeed", &T::typingSpeed, 0.0, 10.0)
        .Field("typingSound", &T::typingSound)
        .Field("startTypingOnAwake", &T::startTypingOnAwake)
        .Method("StartTyping", &T::StartTyping)
        .Method("StopTyping", &T::StopTyping);
}

} // namespace game
