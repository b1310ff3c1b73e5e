#include "platform/scene/scene_manager.h"

#include "platform/core/asset_files.h"
#include "platform/scene/scene_builder.h"

#include <algorithm>
#include <fstream>

namespace platform {

SceneManager::SceneManager(World& w) : world(w) {}

// Entries already collected, and plain loads, have no joinable thread and are skipped. Destroying
// a std::thread that is still joinable would terminate the program.
SceneManager::~SceneManager() {
    // A worker reads the world's assets and types: it must be done before they go.
    for (auto& p : pending)
        if (p.worker.joinable()) p.worker.join();
}

bool SceneManager::LoadSceneList(const std::filesystem::path& file) {
    Json j;
    SceneProblem p;
    if (!ReadJsonFile(file.string(), j, p)) {
        world.log.Error(p.ToString());
        return false;
    }
    // Two layouts are accepted: a bare array, or an object holding the array under "scenes".
    Json list = j.is_object() && j.contains("scenes") ? j["scenes"] : j;
    if (!list.is_array()) {
        world.log.Error(file.string() + ": : expected an array of scene names");
        return false;
    }
    std::vector<std::string> read;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            world.log.Error(file.string() + ": /" + std::to_string(i) + ": expected a scene name");
            return false;
        }
        read.push_back(list[i].get<std::string>());
    }
    // Reached only when every entry was a string, so a bad file leaves the previous list in place.
    SetSceneList(std::move(read));
    return true;
}

// Keeps names and extraFiles the same length, since both are indexed by build index. Files joined
// earlier through AddSceneFile drop out of the list.
void SceneManager::SetSceneList(std::vector<std::string> list) {
    names = std::move(list);
    extraFiles.assign(names.size(), {});
}

int SceneManager::AddSceneFile(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    const std::string suffix = ".scene.json";
    // "cave.scene.json" has 15 characters and the suffix 11, so the first 4 remain: "cave". A file
    // called just ".scene.json" keeps its full name, as the strict comparison avoids an empty one.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name = name.substr(0, name.size() - suffix.size());
    // The scene's own name, when the file can be read.
    Json j;
    SceneProblem p;
    // A file that cannot be read still joins the list under its file name; the error surfaces when
    // it is loaded.
    if (ReadJsonFile(file.string(), j, p) && j.is_object() && j.contains("name") && j["name"].is_string())
        name = j["name"].get<std::string>();
    names.push_back(name);
    extraFiles.push_back(file);
    return static_cast<int>(names.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    // With duplicate names the first wins; a later one can be reached only by its index.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::filesystem::path SceneManager::SceneFile(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    auto i = static_cast<std::size_t>(buildIndex);
    if (!extraFiles[i].empty()) return extraFiles[i];
    return world.assets.root() / "scenes" / (names[i] + ".scene.json");
}

std::shared_ptr<SceneDescription> SceneManager::Prepare(int index, std::vector<SceneProblem>* problems) {
    if (index < 0 || index >= sceneCount()) {
        world.log.Error("scene with build index " + std::to_string(index) + " is not in the scene list (" +
                        std::to_string(sceneCount()) + " scenes)");
        return nullptr;
    }
    auto file = SceneFile(index);
    if (!AssetFiles::Exists(file)) {
        world.log.Error("scene \"" + names[static_cast<std::size_t>(index)] + "\" cannot be loaded: " + file.string() +
                        " does not exist");
        return nullptr;
    }
    SceneParser parser(world.types, world.assets, world.layers);
    std::vector<SceneProblem> found;
    auto desc = parser.ParseScene(file.string(), found);
    if (!desc) {
        ReportProblems(index, found, problems);
        return nullptr;
    }
    return desc;
}

void SceneManager::ReportProblems(int index, const std::vector<SceneProblem>& found,
                                  std::vector<SceneProblem>* problems) {
    world.log.Error("scene \"" + names[static_cast<std::size_t>(index)] +
                    "\" cannot be loaded: " + std::to_string(found.size()) + " problem(s)");
    for (const auto& p : found)
        world.log.Error(p.ToString());
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
}

// The job must exist before the thread starts, and the thread holds its own reference to it rather
// than to p, because Pending entries move between vectors while the worker runs.
void SceneManager::StartWorker(Pending& p) {
    p.job = std::make_shared<LoadJob>();
    // The worker gets its own copies of everything but the world's asset catalog (which locks)
    // and type registry (complete before any scene loads); it never logs and never touches the
    // world: what it found goes back through the job.
    p.worker = std::thread([job = p.job, file = SceneFile(p.index).string(), types = &world.types,
                            assets = &world.assets, layers = world.layers, preparers = preparers] {
        // Locks only for the assignment, never while parsing, so a frame end polling the progress
        // hardly waits.
        auto step = [&job](float progress) {
            std::lock_guard lock(job->mutex);
            job->progress = progress;
        };
        std::vector<SceneProblem> found;
        std::shared_ptr<SceneDescription> desc;
        Json j;
        step(0.05f);
        if (ReadJsonFile(file, j, found)) {
            step(0.3f);
            SceneParser parser(*types, *assets, layers);
            desc = parser.ParseSceneJson(j, file, found);
            if (desc) {
                step(0.6f);
                for (const auto& prepare : preparers)
                    prepare(*desc);
            }
        }
        // The result and the finished flag are published under one lock, so the main thread sees
        // all of it or none. A null desc tells it that the load failed.
        std::lock_guard lock(job->mutex);
        job->progress = 0.9f;
        job->desc = std::move(desc);
        job->problems = std::move(found);
        job->finished = true;
    });
}

// Returns true once nothing is left to wait for, which includes failure: the caller must check
// op->failed. With wait set it skips the poll and blocks in join. The poll's lock is released
// before join, since the worker needs that mutex to finish.
bool SceneManager::CollectWorker(Pending& p, bool wait) {
    if (!p.job) return true;
    if (!wait) {
        std::lock_guard lock(p.job->mutex);
        // The bar never shows ready before the scene is.
        p.op->progress = std::min(p.job->progress, 0.85f);
        if (!p.job->finished) return false;
    }
    p.worker.join();
    // After join no other thread writes the job, so it is read without the lock.
    std::shared_ptr<LoadJob> job = std::move(p.job);
    if (!job->desc) {
        ReportProblems(p.index, job->problems, nullptr);
        p.op->isDone = true;
        p.op->failed = true;
        return true;
    }
    p.prepared = std::move(job->desc);
    p.op->progress = 0.9f;
    return true;
}

// Needs a non-null description and an index in range. The old objects go while their description
// is still held by active, and names and index are updated before Build so that code run during
// creation sees the new scene as active.
void SceneManager::Activate(int index, std::shared_ptr<SceneDescription> desc) {
    world.DestroySceneObjects();
    active = std::move(desc);
    activeIndex = index;
    activeName = names[static_cast<std::size_t>(index)];
    if (world.observer()) world.observer()->OnSceneActivated(activeName, activeIndex);
    SceneBuilder builder(world);
    builder.Build(active->roots, nullptr, &active->localTemplates);
    for (auto& l : loadedListeners)
        l(*active);
}

bool SceneManager::LoadSceneNow(int buildIndex, std::vector<SceneProblem>* problems) {
    auto desc = Prepare(buildIndex, problems);
    if (!desc) return false;
    Activate(buildIndex, std::move(desc));
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name, std::vector<SceneProblem>* problems) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        world.log.Error("scene \"" + std::string(name) + "\" is not in the scene list");
        return false;
    }
    return LoadSceneNow(index, problems);
}

// A null op is what marks a plain load for EndOfFrame.
std::shared_ptr<AsyncOperation> SceneManager::Queue(int index, bool async) {
    auto op = async ? std::make_shared<AsyncOperation>() : nullptr;
    Pending p;
    p.index = index;
    p.op = op;
    pending.push_back(std::move(p));
    return op;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        world.log.Error("scene \"" + std::string(name) + "\" is not in the scene list");
        return;
    }
    Queue(index, false);
}

// The index is not checked here; a bad one is logged by Prepare at the frame end.
void SceneManager::LoadScene(int buildIndex) {
    Queue(buildIndex, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        world.log.Error("scene \"" + std::string(name) + "\" is not in the scene list");
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        op->failed = true;
        return op;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    // What can be told at once is told at once; the file itself is read on the worker.
    if (buildIndex < 0 || buildIndex >= sceneCount() || !AssetFiles::Exists(SceneFile(buildIndex))) {
        (void)Prepare(buildIndex, nullptr); // logs why
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        op->failed = true;
        return op;
    }
    auto op = Queue(buildIndex, true);
    StartWorker(pending.back());
    return op;
}

void SceneManager::EndOfFrame() {
    if (pending.empty()) return;
    // Plain loads act at this frame's end; background loads read the scene on the first frame
    // end, then wait for their activation gate.
    std::vector<Pending> work;
    // Activate can run code that requests more loads, and growing the vector being looped over
    // would invalidate the loop. Two plain loads queued in one frame are both carried out in
    // order, so the last one that succeeds stays.
    work.swap(pending);
    std::vector<Pending> keep;
    for (auto& p : work) {
        if (!p.op) {
            if (auto desc = Prepare(p.index, nullptr)) Activate(p.index, std::move(desc));
            continue;
        }
        if (!p.prepared) {
            if (!CollectWorker(p, !backgroundLoads)) {
                keep.push_back(std::move(p));
                continue;
            }
            if (p.op->failed) continue;
            // A collected scene is kept for at least one more frame end, so callers can see
            // progress 0.9 before activation.
            keep.push_back(std::move(p));
            continue;
        }
        if (p.op->allowSceneActivation) {
            Activate(p.index, std::move(p.prepared));
            p.op->progress = 1.0f;
            p.op->isDone = true;
        } else {
            keep.push_back(std::move(p));
        }
    }
    // Loads requested while activating (a scene's own start-up) wait for the next frame end.
    for (auto& p : pending)
        keep.push_back(std::move(p));
    // Loads still waiting come before the new requests, which preserves request order.
    pending = std::move(keep);
}

bool LoadLayers(World& world, const std::filesystem::path& file) {
    Json j;
    SceneProblem p;
    if (!ReadJsonFile(file.string(), j, p)) {
        world.log.Error(p.ToString());
        return false;
    }
    LayerTable table;
    if (j.is_array()) {
        // Entries past the 32nd are ignored, and one that is not a string leaves that layer's
        // default name.
        for (std::size_t i = 0; i < j.size() && i < 32; ++i)
            if (j[i].is_string()) table.names[i] = j[i].get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A key with no leading number, such as "Player", makes stoi throw; n then stays -1
            // and the range check below rejects it.
            int n = -1;
            try {
                n = std::stoi(it.key());
            } catch (...) {
            }
            if (n < 0 || n > 31 || !it->is_string()) {
                world.log.Error(file.string() + ": /" + PointerToken(it.key()) +
                                ": expected a layer number 0..31 and a name");
                return false;
            }
            table.names[static_cast<std::size_t>(n)] = it->get<std::string>();
        }
    } else {
        world.log.Error(file.string() + ": : expected layer names");
        return false;
    }
    // The table is replaced whole and only on success: layers the file leaves out get LayerTable's
    // defaults, not their previous names.
    world.layers = table;
    return true;
}

} // namespace platform
