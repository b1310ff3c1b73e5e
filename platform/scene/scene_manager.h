#pragma once

#include "platform/core/world.h"
#include "platform/scene/scene_description.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

// A background scene load. progress runs from 0 to 0.9 while a worker thread reads, checks and
// prepares the scene (its file, templates and assets); it then holds at 0.9 until
// allowSceneActivation is true, when the scene's objects are created on the main thread at the
// end of a frame and isDone becomes true (progress 1). A load that fails ends with isDone true,
// failed true, and the current scene kept. The operation is read and written on the main
// thread only.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;
};

// The scene list, the active scene and scene loads. The list (assets/scene-list.json) gives
// scene names in build order; a scene's build index is its position. Loads by name or index
// take effect at the end of the frame; the old scene's objects (all but those kept across
// loads) are destroyed first. A scene that cannot be loaded logs its problems and the current
// scene stays.
class SceneManager : public WorldService {
public:
    explicit SceneManager(World& world);

    // Reads the scene list; false (with an error logged) if it cannot be read.
    [[nodiscard]] bool LoadSceneList(const std::filesystem::path& file);
    void SetSceneList(std::vector<std::string> names);
    // A scene file outside the list joins it for this run (its build index is the list's length).
    int AddSceneFile(const std::filesystem::path& file);
    const std::vector<std::string>& sceneNames() const { return names; }
    int sceneCount() const { return static_cast<int>(names.size()); }
    // -1 if the name is not listed.
    int BuildIndexOf(std::string_view name) const;

    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads at once (start-up, tests). Problems go to `problems` and the log.
    [[nodiscard]] bool LoadSceneNow(int buildIndex, std::vector<SceneProblem>* problems = nullptr);
    [[nodiscard]] bool LoadSceneNow(std::string_view name, std::vector<SceneProblem>* problems = nullptr);

    const std::string& activeSceneName() const { return activeName; }
    int activeSceneIndex() const { return activeIndex; }
    // The active scene's description (environment and navigation settings; null before a load).
    const SceneDescription* activeScene() const { return active.get(); }

    // Work a service does for a scene on a background load's worker, after the scene was read
    // and checked: it may read the description and the asset catalog (which locks) and must
    // not touch the world; it puts its result in the description's prepared map.
    using Preparer = std::function<void(SceneDescription&)>;
    void AddPreparer(Preparer preparer) { preparers.push_back(std::move(preparer)); }

    // Called after a scene's objects were created and started their lifecycle.
    void OnSceneLoaded(std::function<void(const SceneDescription&)> listener) {
        loadedListeners.push_back(std::move(listener));
    }

    // The file of a listed scene.
    std::filesystem::path SceneFile(int buildIndex) const;

    // With background loads on (the desktop), a background load's worker runs while frames go
    // on and the load is ready at the first frame end after the worker finished. Off (the
    // default: the headless runner and tests), the first frame end waits for the worker, so a
    // run's trace does not depend on the machine's speed.
    void SetBackgroundLoads(bool on) { backgroundLoads = on; }
    bool backgroundLoadsOn() const { return backgroundLoads; }

    ~SceneManager() override;
    void EndOfFrame() override;

private:
    // What a worker hands over to the main thread; every field is guarded by mutex.
    struct LoadJob {
        std::mutex mutex;
        float progress = 0;
        bool finished = false;
        std::shared_ptr<SceneDescription> desc;
        std::vector<SceneProblem> problems;
    };
    struct Pending {
        int index = -1;
        std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
        std::shared_ptr<SceneDescription> prepared;
        std::shared_ptr<LoadJob> job;
        std::thread worker;
    };
    // Starts the worker of a background load (the file is known to exist).
    void StartWorker(Pending& p);
    // Takes a finished worker's result; false while it still runs.
    bool CollectWorker(Pending& p, bool wait);
    void ReportProblems(int index, const std::vector<SceneProblem>& found, std::vector<SceneProblem>* problems);
    std::shared_ptr<SceneDescription> Prepare(int index, std::vector<SceneProblem>* problems);
    void Activate(int index, std::shared_ptr<SceneDescription> desc);
    std::shared_ptr<AsyncOperation> Queue(int index, bool async);

    World& world;
    std::vector<std::string> names;
    std::vector<std::filesystem::path> extraFiles; // by build index; empty for listed scenes
    std::string activeName;
    int activeIndex = -1;
    std::shared_ptr<SceneDescription> active;
    std::vector<Pending> pending;
    bool backgroundLoads = false;
    std::vector<Preparer> preparers;
    std::vector<std::function<void(const SceneDescription&)>> loadedListeners;
};

// Reads assets/layers.json ({"0": "Default", "8": "Player", ...} or ["Default", ...]) into the
// world's layer table; false with an error logged on failure.
[[nodiscard]] bool LoadLayers(World& world, const std::filesystem::path& file);

} // namespace platform
