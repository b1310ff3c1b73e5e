/*
 * Builds small scenes as JSON, loads them into a game world and records the sounds that world
 * plays. The builder functions return object descriptions, which SceneText joins with the standard
 * canvas, game manager and task chain and turns into text. InteractionWorld loads that text and
 * steps the world, while its SoundLog, registered as the world's observer, collects the audio
 * calls for tests to count. Objects refer to each other by path, so names in one builder must
 * match the paths in another. A test that runs several cases calls Reopen between them to get a
 * new world and an empty log.
 */
#pragma once

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "tests/support/game_world.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test {

using platform::Json;

// Sounds a world played, in order.
struct SoundLog : platform::WorldObserver {
    // Owns its strings, because the observer is handed views that need not outlive the call.
    struct Sound {
        std::string path, op, clip;
    };
    std::vector<Sound> sounds;
    void OnAudio(platform::Component& source, std::string_view op, std::string_view clip) override {
        sounds.push_back({source.gameObject().Path(), std::string(op), std::string(clip)});
    }
    // Compares the clip name exactly and ignores the source and the operation, so each reported
    // operation on that clip adds one.
    int Count(std::string_view clip) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s.clip == clip;
        return n;
    }
};

// ---- scene pieces ------------------------------------------------------------

inline Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

// A body that stays where it is put unless a test moves it.
inline Json Body(bool kinematic = true, bool gravity = false, float mass = 1) {
    return {{"type", "Rigidbody"}, {"isKinematic", kinematic}, {"useGravity", gravity}, {"mass", mass}};
}
inline Json Box(Json size, bool trigger = false) {
    return {{"type", "BoxCollider"}, {"size", std::move(size)}, {"isTrigger", trigger}};
}
// An object with a box collider (size given) and further components.
inline Json Thing(std::string name, std::string tag, Json position, Json size, std::vector<Json> components = {}) {
    // The box collider is the first component and the further ones follow in the order given.
    Json o = {{"name", std::move(name)}, {"tag", std::move(tag)}, {"position", std::move(position)}};
    Json comps = Json::array({Box(std::move(size))});
    for (auto& c : components)
        comps.push_back(std::move(c));
    o["components"] = std::move(comps);
    return o;
}
// A plain good at a position: 0.2 m cube, tagged "Item", with a body, an Item and an outline.
inline Json Good(std::string name, Json position, std::vector<Json> more = {}) {
    // The body is kinematic by default, so a good hangs where it is placed; a test that wants it
    // to fly must make it dynamic first.
    std::vector<Json> comps{Body(), {{"type", "Item"}}, {{"type", "Outline"}}};
    for (auto& c : more)
        comps.push_back(std::move(c));
    return Thing(std::move(name), "Item", std::move(position), Vec(0.2f, 0.2f, 0.2f), std::move(comps));
}
// Has no Rigidbody, only a collider.
inline Json Wall(std::string name, Json position, Json size) {
    return Thing(std::move(name), "Untagged", std::move(position), std::move(size));
}

// The HUD of the detector, the gameplay controller (with its drop sound) and a task chain.
inline std::vector<Json> StandardObjects() {
    auto button = [](const char* name) {
        return Json{{"name", name}, {"components", Json::array({{{"type", "Image"}}, {{"type", "Button"}}})}};
    };
    // The child names are the paths that Player and the tests use, such as /Canvas/Pick, so a
    // rename must be made in both places. Complete starts inactive, which lets a test see it being
    // shown.
    Json canvas = {
        {"name", "Canvas"},
        {"components", Json::array({{{"type", "Canvas"}}})},
        {"children", Json::array({{{"name", "Crosshair"}, {"components", Json::array({{{"type", "Image"}}})}},
                                  button("Pick"),
                                  button("Throw"),
                                  button("Put"),
                                  button("Door"),
                                  button("Hide"),
                                  button("Unhide"),
                                  button("SoupPick"),
                                  button("DropCart"),
                                  button("Open"),
                                  button("Close"),
                                  {{"name", "Complete"}, {"active", false}}})}};
    // ItemDrop names the clip "Drop", the name under which tests count the noises of goods.
    Json gm = {{"name", "GameManager"},
               {"components", Json::array({{{"type", "GameManager"},
                                            {"MusicAudioSource", "/GameManager#AudioSource"},
                                            {"ItemDrop", "clip:Drop"},
                                            {"CompletePanel", "/Canvas/Complete"}},
                                           {{"type", "AudioSource"}}})}};
    Json tasks = {{"name", "Tasks"},
                  {"components",
                   Json::array({{{"type", "TaskManager"},
                                 {"saveKey", "TaskChain_Test"},
                                 {"tasks", Json::array({{{"taskType", "PutItemsInRack"}, {"targetCount", 5}},
                                                        {{"taskType", "PickCannedSoup"}, {"targetCount", 5}}})}}})}};
    return {canvas, gm, tasks};
}

// The player at the origin looking along +Z from a camera 1 m up; kinematic, so it stays put.
inline Json Player(Json extraComponents = Json::array()) {
    // Paths that begin with "./" lead to the player's own children, those with "/Canvas" to the
    // standard objects; a scene with this player therefore needs both.
    Json comps = Json::array({Body(true, false),
                              {{"type", "FirstPersonController"}, {"playerCamera", "./Camera"}},
                              {{"type", "PlayerDetection"},
                               {"cam", "./Camera#Camera"},
                               {"holdPosition", "./Camera/Hold"},
                               {"pickButton", "/Canvas/Pick"},
                               {"throwButton", "/Canvas/Throw"},
                               {"crosshair", "/Canvas/Crosshair#Image"},
                               {"putButton", "/Canvas/Put"},
                               {"doorButton", "/Canvas/Door"},
                               {"hideButton", "/Canvas/Hide"},
                               {"unhideButton", "/Canvas/Unhide"}},
                              {{"type", "PlayerRootMarker"}, {"playerDetection", "/Player#PlayerDetection"}}});
    for (auto& c : extraComponents)
        comps.push_back(c);
    // The hold point lies half a metre in front of the camera, at (0, 1, 0.5) for the player at
    // the origin.
    return {
        {"name", "Player"},
        {"tag", "Player"},
        {"components", comps},
        {"children", Json::array({{{"name", "Camera"},
                                   {"tag", "MainCamera"},
                                   {"position", Vec(0, 1, 0)},
                                   {"components", Json::array({{{"type", "Camera"}}})},
                                   {"children", Json::array({{{"name", "Hold"}, {"position", Vec(0, 0, 0.5f)}}})}}})}};
}

// Puts the standard objects before the test's own. With `standard` false the scene holds only the
// given objects.
inline std::string SceneText(const std::vector<Json>& objects, bool standard = true) {
    Json all = Json::array();
    if (standard)
        for (auto& o : StandardObjects())
            all.push_back(o);
    for (auto& o : objects)
        all.push_back(o);
    return Json{{"name", "Inline"}, {"objects", all}}.dump();
}

// ---- the fixture ------------------------------------------------------------------

// The game's world (see GameWorld) stepped at 60 frames a second, with the sounds it played.
class InteractionWorld : public test_support::GameWorld {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    // The log is a member of this class and so exists before the constructor body runs; opening
    // the world here can safely pass its address.
    InteractionWorld() : GameWorld(DT) { Open(); }
    // The world goes before the sound log it reports to.
    ~InteractionWorld() override { Close(); }

    void Open() { OpenWorld(&sounds); }
    // The world is closed first because it holds a pointer to the log. The log is then emptied in
    // place, so its address stays valid for the next Open.
    void Close() {
        CloseWorld();
        sounds = SoundLog{};
    }
    void Reopen() {
        Close();
        Open();
    }

    // A failed ASSERT returns from this helper only, not from the test that called it; the same
    // holds for LoadSceneText.
    void LoadScene(std::string_view name) { ASSERT_TRUE(scenes().LoadSceneNow(name)) << LogText(); }
    // A scene given as text.
    void LoadSceneText(const std::string& text) {
        std::vector<platform::SceneProblem> problems;
        // The problems reach the output only when loading fails; then they are listed together
        // with the log.
        const bool loaded = LoadInlineScene(text, &problems);
        std::string all;
        for (const auto& p : problems)
            all += p.ToString() + "\n";
        ASSERT_TRUE(loaded) << all << LogText();
    }
    void Load(const std::vector<Json>& objects) { LoadSceneText(SceneText(objects)); }

    SoundLog sounds;
};

} // namespace game::test
