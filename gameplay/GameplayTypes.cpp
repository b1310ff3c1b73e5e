/*
 * Describes four gameplay components to a type registry, pairing string names with members so that
 * code holding only a name can read a field or call an operation. RegisterGameplayTypes is the
 * single entry point: it checks whether GameManager is already known and, if not, runs one helper
 * per component. Each helper chains its entries onto one Register call, using member pointers for
 * ordinary fields and methods and small lambdas for statics and computed values. StartTask takes a
 * different path: its call arrives as JSON and passes through CallStartTask, which checks the
 * argument before the task manager sees it.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/GameManager.h"
#include "gameplay/GemsManager.h"
#include "gameplay/LevelParentManager.h"
#include "gameplay/TaskManager.h"
#include "interaction/PlayerDetection.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using platform::Json;
using platform::Ref;
using platform::ValueResult;

// The members instance and PlayerCaught are static, so there is no pointer-to-member to hand to
// Field; they go through Property with lambdas that ignore the object they are given. Setting
// PlayerCaught through one GameManager therefore changes the one value shared by all of them.
// PlayerTransform is a method, so its lambda calls it on each read and wraps the result in a Ref.
// It and instance get nullptr in place of a setter.
void RegisterGameManager(platform::TypeRegistry& registry) {
    // The strings are the names the outside sees, and the compiler does not tie them to the
    // members. Renaming a C++ member breaks the build here until its pointer is updated, but
    // changing a string compiles quietly and leaves whoever uses the old name without a match. Odd
    // spellings such as "TargetAchived" have to stay as they are for the same reason.
    registry.Register<GameManager>("GameManager")
        .Property<Ref<GameManager>>(
            "instance", [](const GameManager&) { return GameManager::instance; }, nullptr)
        .Property<bool>(
            "PlayerCaught", [](const GameManager&) { return GameManager::PlayerCaught; },
            [](GameManager&, bool caught) { GameManager::PlayerCaught = caught; })
        .Field("coins", &GameManager::coins)
        .Field("Keys", &GameManager::Keys)
        .Field("CoinsCounter", &GameManager::CoinsCounter)
        .Field("KeysCounter", &GameManager::KeysCounter)
        .Field("LevelTxt", &GameManager::LevelTxt)
        .Field("MissionStatement", &GameManager::MissionStatement)
        .Field("TargetsTxt", &GameManager::TargetsTxt)
        .Field("SurvivalTxt", &GameManager::SurvivalTxt)
        .Field("LevelUp", &GameManager::LevelUp)
        .Field("Levels", &GameManager::Levels)
        .Field("FailPanel", &GameManager::FailPanel)
        .Field("PausePanel", &GameManager::PausePanel)
        .Field("HitPanel", &GameManager::HitPanel)
        .Field("levelCounter", &GameManager::levelCounter)
        .Field("TargetAchived", &GameManager::TargetAchived)
        .Field("TotalTargets", &GameManager::TotalTargets)
        .Field("SurvivalTime", &GameManager::SurvivalTime)
        .Field("survival", &GameManager::survival)
        .Field("MusicAudioSource", &GameManager::MusicAudioSource)
        .Field("FootStepsAudioSource", &GameManager::FootStepsAudioSource)
        .Field("BtnAudioSource", &GameManager::BtnAudioSource)
        .Field("ItemGrab", &GameManager::ItemGrab)
        .Field("ZiraJump", &GameManager::ZiraJump)
        .Field("FootSteps", &GameManager::FootSteps)
        .Field("ItemDrop", &GameManager::ItemDrop)
        .Field("AdPopupPanel", &GameManager::AdPopupPanel)
        .Field("adTimer", &GameManager::adTimer)
        .Field("adInterval", &GameManager::adInterval)
        .Field("player", &GameManager::player)
        .Field("FlashLight", &GameManager::FlashLight)
        .Field("FlashOnButton", &GameManager::FlashOnButton)
        .Field("FlashOffButton", &GameManager::FlashOffButton)
        .Field("maxDays", &GameManager::maxDays)
        .Field("currentDay", &GameManager::currentDay)
        .Field("playerStartPoint", &GameManager::playerStartPoint)
        .Field("CompletePanel", &GameManager::CompletePanel)
        .Field("BlackBlinkPanel", &GameManager::BlackBlinkPanel)
        .Field("blackBlinkDuration", &GameManager::blackBlinkDuration)
        .Field("dayRestartDelay", &GameManager::dayRestartDelay)
        .Field("hasKey", &GameManager::hasKey)
        .Field("hasRemote", &GameManager::hasRemote)
        .Field("dayTransitionRunning", &GameManager::dayTransitionRunning)
        .Field("playerRb", &GameManager::playerRb)
        .Field("playerDetection", &GameManager::playerDetection)
        .Field("playerController", &GameManager::playerController)
        .Property<Ref<platform::GameObject>>(
            "PlayerTransform", [](const GameManager& g) { return Ref<platform::GameObject>(g.PlayerTransform()); },
            nullptr)
        .Method("OnPlayerHitByZadizu", &GameManager::OnPlayerHitByZadizu)
        .Method("Reset_Ad_Time", &GameManager::Reset_Ad_Time)
        .Method("CollectKey", &GameManager::CollectKey)
        .Method("CollectRemote", &GameManager::CollectRemote)
        .Method("PlayerEscaped", &GameManager::PlayerEscaped)
        .Method("ItemDropSound", &GameManager::ItemDropSound)
        .Method("Pause", &GameManager::Pause)
        .Method("Resume", &GameManager::Resume)
        .Method("Home", &GameManager::Home)
        .Method("RestartGame", &GameManager::RestartGame)
        .Method("MenuPlay", &GameManager::MenuPlay)
        .Method("OnContinueClicked", &GameManager::OnContinueClicked)
        .Method("ShowInter", &GameManager::ShowInter)
        .Method("FlashOn", &GameManager::FlashOn)
        .Method("FlashOff", &GameManager::FlashOff)
        .Method("OpenURL", &GameManager::OpenURL)
        .Method("ShakeCamera", &GameManager::ShakeCamera)
        .Method("AddCoins", &GameManager::AddCoins)
        .Method("AddKeys", &GameManager::AddKeys)
        .Method("EnableLevel", &GameManager::EnableLevel)
        .Method("SetQuest", &GameManager::SetQuest)
        .Method("AddQuestTarget", &GameManager::AddQuestTarget)
        .Method("QuestComplete", &GameManager::QuestComplete)
        .Method("LoadNextLevel", &GameManager::LoadNextLevel)
        .Method("StartCalCulateSurvival", &GameManager::StartCalCulateSurvival)
        .Method("SuccessSurvival", &GameManager::SuccessSurvival)
        .Method("PlayItemGrabSound", &GameManager::PlayItemGrabSound)
        .Method("ZiraJumpSound", &GameManager::ZiraJumpSound)
        .Method("FootStepsSound", &GameManager::FootStepsSound)
        .Method("PlayBtnSound", &GameManager::PlayBtnSound)
        .Method("SelectSkin", &GameManager::SelectSkin)
        .Method("ChangeSkin", &GameManager::ChangeSkin)
        .Method("PlayGame", &GameManager::PlayGame)
        .Method("AngryFemaleSound", &GameManager::AngryFemaleSound)
        .Method("CatVocalSound", &GameManager::CatVocalSound)
        .Method("CatPunchSound", &GameManager::CatPunchSound)
        .Method("ZiraDieSound", &GameManager::ZiraDieSound)
        .Method("HandleObjectDestruction", &GameManager::HandleObjectDestruction)
        .Method("RespawnPlayer", &GameManager::RespawnPlayer);
}

// StartTask takes two values: {"index": 1, "keepProgress": true} or [1, true].
ValueResult CallStartTask(TaskManager& chain, const Json& arg) {
    // Starts as JSON null, which the integer check below would refuse, while keep starts as false
    // so that leaving out the second value means progress is not kept. Both stay Json until the
    // shape of the argument is settled, so the two accepted forms share one set of type checks.
    Json index;
    Json keep = false;
    // The named form: {"index": 2} leads to StartTask(2, false), and {"index": 2, "keepProgress":
    // true} to StartTask(2, true). Other keys in the object are ignored without an error.
    if (arg.is_object()) {
        // The index is required, so {"keepProgress": true} ends here. The test also has to come
        // before the lookup below, because arg is const and a missing key cannot be added by
        // reading it.
        if (!arg.contains("index")) return platform::MakeError("expected {\"index\": int, \"keepProgress\": bool}");
        index = arg["index"];
        // An absent keepProgress leaves the default false; one that is present but null replaces
        // it and is then refused by the boolean check.
        if (arg.contains("keepProgress")) keep = arg["keepProgress"];
    } else if (arg.is_array() && (arg.size() == 1 || arg.size() == 2)) {
        // The positional form: [3] leads to StartTask(3, false) and [3, true] to StartTask(3,
        // true). The size test in the branch condition guarantees that element 0 exists, so an
        // empty array or one of three elements falls through to the error instead.
        index = arg[0];
        if (arg.size() == 2) keep = arg[1];
    } else {
        // Reached by a bare value such as 3 as well, since a lone number is neither an object nor
        // an array.
        return platform::MakeError("expected {\"index\": int, \"keepProgress\": bool} or [int, bool]");
    }
    // Types are checked before get is called, so a wrong type comes back as an error result that
    // names the argument. Text such as "1" is refused, not converted.
    if (!index.is_number_integer()) return platform::MakeError("index: expected an integer");
    // Numbers do not stand in for booleans: [1, 1] passes the index check and fails here.
    if (!keep.is_boolean()) return platform::MakeError("keepProgress: expected a boolean");
    // Only the types have been checked by now. Whether the index names an existing task is left to
    // StartTask, so a negative index is passed on unchanged.
    chain.StartTask(index.get<int>(), keep.get<bool>());
    // An empty result reports success without a value; nothing from StartTask is handed back to
    // the caller.
    return {};
}

// The three Key properties are computed by methods, so each read asks the task manager again, and
// they have no setter. The saveKey field is registered as plain data and can be reached directly.
void RegisterTaskManager(platform::TypeRegistry& registry) {
    // StartTask is the one operation here registered with MethodJson, because it takes two values;
    // the others are given as member pointers. A change to its parameters has to be followed in
    // CallStartTask, in both accepted forms and in the error texts.
    registry.Register<TaskManager>("TaskManager")
        .Property<Ref<TaskManager>>(
            "Instance", [](const TaskManager&) { return TaskManager::Instance; }, nullptr)
        .Field("tasks", &TaskManager::tasks)
        .Field("taskText", &TaskManager::taskText)
        .Field("successPanel", &TaskManager::successPanel)
        .Field("nextButton", &TaskManager::nextButton)
        .Field("saveKey", &TaskManager::saveKey)
        .Field("currentTaskIndex", &TaskManager::currentTaskIndex)
        .Field("currentProgress", &TaskManager::currentProgress)
        .Field("taskCompleted", &TaskManager::taskCompleted)
        .Property<std::string>(
            "KeyIndex", [](const TaskManager& t) { return t.KeyIndex(); }, nullptr)
        .Property<std::string>(
            "KeyProgress", [](const TaskManager& t) { return t.KeyProgress(); }, nullptr)
        .Property<std::string>(
            "KeyCompleted", [](const TaskManager& t) { return t.KeyCompleted(); }, nullptr)
        .Method("OnGunPicked", &TaskManager::OnGunPicked)
        .Method("OnItemPutInRack", &TaskManager::OnItemPutInRack)
        .Method("OnGhostKilled", &TaskManager::OnGhostKilled)
        .Method("OnCannedSoupPicked", &TaskManager::OnCannedSoupPicked)
        .MethodJson("StartTask", 1, CallStartTask)
        .Method("UpdateTaskUI", &TaskManager::UpdateTaskUI)
        .Method("CompleteTask", &TaskManager::CompleteTask)
        .Method("NextTask", &TaskManager::NextTask)
        .Method("GetCurrentTaskType", &TaskManager::GetCurrentTaskType)
        .Method("SaveTaskState", &TaskManager::SaveTaskState)
        .Method("LoadTaskState", &TaskManager::LoadTaskState)
        .Method("ResetTasks", &TaskManager::ResetTasks);
}

// LevelParentManager::Describe holds the same list, so a field or method added here has to be
// added there too, or the type will look different depending on which of the two registered it.
void RegisterLevelParentManager(platform::TypeRegistry& registry) {
    registry.Register<LevelParentManager>("LevelParentManager")
        .Property<Ref<LevelParentManager>>(
            "instance", [](const LevelParentManager&) { return LevelParentManager::instance; }, nullptr)
        .Field("levels", &LevelParentManager::levels)
        .Field("levelText", &LevelParentManager::levelText)
        .Field("levelImage", &LevelParentManager::levelImage)
        .Field("levelImages", &LevelParentManager::levelImages)
        .Field("currentLevelIndex", &LevelParentManager::currentLevelIndex)
        .Method("ActivateLevel", &LevelParentManager::ActivateLevel)
        .Method("NextLevel", &LevelParentManager::NextLevel)
        .Method("ResetProgress", &LevelParentManager::ResetProgress)
        .Method("UpdateLevelUI", &LevelParentManager::UpdateLevelUI);
}

// This list is likewise repeated in GemsManager::Describe and has to be kept in step with it. The
// private LoadGems and loaded appear in neither.
void RegisterGemsManager(platform::TypeRegistry& registry) {
    registry.Register<GemsManager>("GemsManager")
        .Property<Ref<GemsManager>>(
            "instance", [](const GemsManager&) { return GemsManager::instance; }, nullptr)
        .Field("gems", &GemsManager::gems)
        .Field("GemsCounter", &GemsManager::GemsCounter)
        .Field("GemsSound", &GemsManager::GemsSound)
        .Method("AddGems", &GemsManager::AddGems)
        .Method("UpdateGemsUI", &GemsManager::UpdateGemsUI);
}

} // namespace

// GameManager stands for all four types in the check below. Once it is registered, by this
// function or by other code, the remaining three are skipped as well, so a registry should not be
// given GameManager alone before this call.
void RegisterGameplayTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<GameManager>()) return;
    // This comes after the check and also makes it true for the next call, so a second call with
    // the same registry returns early. A new component needs its own helper and a call in this
    // group.
    RegisterGameManager(registry);
    RegisterTaskManager(registry);
    RegisterLevelParentManager(registry);
    RegisterGemsManager(registry);
}

} // namespace game
