#pragma once

#include "platform/core/world.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// A behaviour that writes "Label.Callback" lines to a log shared by the whole test, so a test
// can compare the exact order of callbacks across several objects and frames.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& lines, std::string label) : out(&lines), name(std::move(label)) {}

    void Note(const std::string& what) { out->push_back(name + "." + what); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (logLate) Note("LateUpdate");
    }
    void FixedUpdate() override {
        if (logFixed) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;
    bool logLate = false;
    bool logFixed = false;
    bool flag = false;
    int updates = 0;

private:
    std::vector<std::string>* out;
    std::string name;
};

// A fresh world plus the shared log. Frame() marks each frame in the log before stepping it.
struct Scene {
    Scene() {
        world.log.SetConsole(false);
        world.log.StartCapture();
    }

    Recorder& Add(GameObject& object, std::string label) {
        return object.AddComponent<Recorder>(lines, std::move(label));
    }
    // An object named after its recorder.
    Recorder& Spawn(const std::string& name, GameObject* parent = nullptr) {
        return Add(world.CreateObject(name, parent), name);
    }
    void Frame(float dt = 0.1f) {
        lines.push_back("frame " + std::to_string(++frames));
        world.Step(dt);
    }
    void Note(std::string line) { lines.push_back(std::move(line)); }

    // The log outlives the world: teardown still records OnDisable/OnDestroy.
    std::vector<std::string> lines;
    World world;
    int frames = 0;
};

} // namespace platform::testing
