#include "story/CatchCutscene.h"

#include "gameplay/GameManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace game {

using platform::SetShown;

namespace {

constexpr float ATTACK_SECONDS = 2.0f;
constexpr float DEAD_CAT_SECONDS = 2.0f;

void PlaySound(const platform::Ref<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.Get()) s->Play();
}

} // namespace

void CatchCutscene::OnEnable() {
    hidden.clear();
    for (const auto& ref : HideWhilePlaying)
        if (platform::GameObject* o = ref.Get(); o && o->activeSelf()) {
            o->SetActive(false);
            hidden.push_back(ref);
        }
    StartRoutine(DeadCutScene());
}

void CatchCutscene::OnDisable() {
    // The object going off has already ended a running DeadCutScene.
    SetShown(DeadCat, false);
    SetShown(ZadizuCutScene, false);
    SetShown(Zadizu, true);
    SetShown(Player, true);
    for (const auto& ref : hidden)
        SetShown(ref, true);
    hidden.clear();
}

platform::Routine CatchCutscene::DeadCutScene() {
    SetShown(Zadizu, false);
    SetShown(Player, false);
    SetShown(ZadizuCutScene, true);
    if (platform::Animator* a = animator.Get()) {
        a->SetBool("Attack", true);
        a->SetTrigger("MeleAttack");
    }
    PlaySound(ZadizuHitSound);
    co_await platform::WaitSeconds(ATTACK_SECONDS);

    SetShown(DeadCat, true);
    SetShown(ZadizuCutScene, false);
    PlaySound(CatDeadSound);
    co_await platform::WaitSeconds(DEAD_CAT_SECONDS);

    if (GameManager* manager = GameManager::Instance(world()))
        if (platform::GameObject* panel = manager->FailPanel.Get()) panel->SetActive(true);
    SetShown(DeadCat, false);
}

void CatchCutscene::Describe(platform::TypeRegistry& registry) {
    using C = CatchCutscene;
    registry.Register<C>("CatchCutscene")
        .Field("DeadCat", &C::DeadCat)
        .Field("ZadizuCutScene", &C::ZadizuCutScene)
        .Field("animator", &C::animator)
        .Field("Zadizu", &C::Zadizu)
        .Field("Player", &C::Player)
        .Field("ZadizuHitSound", &C::ZadizuHitSound)
        .Field("CatDeadSound", &C::CatDeadSound)
        .Field("HideWhilePlaying", &C::HideWhilePlaying);
}

} // namespace game
