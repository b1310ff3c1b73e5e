#pragma once

#include "app/desktop_input.h"
#include "app/recorder.h"
#include "app/session.h"
#include "platform/core/ref.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// Feeds one desktop session's frames: the script's actions at their times, then the player's
// input of the frame as the same actions the runner knows (widget clicks and presses, jump,
// crouch, application pause), held movement and look deltas straight to the input actions.
// With a recorder, everything is written down so that the headless runner replays it to the
// same trace. Needs no window: the window only supplies InputFrames.
class DesktopDriver {
public:
    // recorder may be null; with ignoreFocus, losing and regaining focus does not pause the game
    // (screenshot runs).
    DesktopDriver(Session& session, Recorder* recorder, bool ignoreFocus);

    // The script's actions; raw holds the same actions as written, for the recording.
    void SetScript(std::vector<ScriptAction> actions, std::vector<nlohmann::ordered_json> raw);

    // Runs one simulation frame: begins it, applies the due script actions and the input (if
    // any), steps the world, and records the view when the input turned it.
    void RunFrame(const InputFrame* input);
    // Ends the run on a frame of its own ("app": "quit"), unless the game has ended already.
    void End();

private:
    void RecordNetwork();
    void ApplyMade(ScriptAction action, const nlohmann::ordered_json& recorded);
    // point: where on the widget (fractions of its rectangle), for widgets that care (sliders).
    void Widget(ScriptAction::Verb verb, platform::GameObject& widget, const platform::Vec2* point = nullptr);
    // Presses the widget with the runner's finger, letting go of what it held; key is the key
    // whose release lets go of it (none for the pointer).
    void Hold(platform::GameObject& widget, SDL_Keycode key, const platform::Vec2* point = nullptr);
    void ReleaseHeld();
    void ApplyInput(const InputFrame& in);
    void ApplyScript();
    void AfterStep(bool lookFed);

    Session& session;
    Recorder* recorder;
    bool ignoreFocus;
    std::vector<ScriptAction> script;
    std::vector<nlohmann::ordered_json> rawScript;
    std::size_t nextAction = 0;

    // What the simulation was last told, so only changes become actions.
    platform::Vec2 lastMove{0, 0};
    bool lastSprint = false;
    bool lastCrouch = false;
    platform::Ref<platform::GameObject> heldWidget; // what the desktop's finger holds down
    SDL_Keycode heldKey = SDLK_UNKNOWN;
    // Why the app is away (out of focus, minimised, sent to the background by the system): it
    // pauses on the first reason and resumes when none is left.
    bool outOfFocus = false;
    bool minimised = false;
    bool inBackground = false;
    bool awayPaused = false;
    // The network state the recording has told the replay (the runner starts online).
    std::string recordedNetwork = "online";
};

} // namespace app
