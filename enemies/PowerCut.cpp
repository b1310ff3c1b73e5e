#include "enemies/PowerCut.h"

#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/PlayerDetection.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

#include <cstddef>

namespace game {

namespace {

// The emissive colour each renderer has now (black for one that is gone), to put back later.
std::vector<platform::Vec3> EmissiveOf(const std::vector<platform::Ref<platform::MeshRenderer>>& renderers) {
    std::vector<platform::Vec3> colours;
    for (const auto& renderer : renderers) {
        const platform::MeshRenderer* m = renderer.Get();
        colours.push_back(m ? m->emissive : platform::Vec3{0, 0, 0});
    }
    return colours;
}

} // namespace

void PowerCut::Start() {
    state = PowerOn;
    nextBreaker = 0;
    hiddenFor = 0;
    lampColours = EmissiveOf(breakerLamps);
    for (const auto& object : showWhenOn)
        platform::SetShown(object, false);
    for (const auto& object : progressMarks)
        platform::SetShown(object, false);
    HoldBreakers();
}

void PowerCut::Update() {
    switch (state) {
    case PowerOn: {
        const GameManager* gm = gameManager.Get();
        if (gm && gm->hasRemote) Cut();
        break;
    }
    case PowerOut: {
        while (nextBreaker < static_cast<int>(breakers.size())) {
            const DoorInteractable* b = breakers[static_cast<std::size_t>(nextBreaker)].Get();
            if (b && !b->isOpen) break;
            ++nextBreaker;
            Progress();
        }
        if (nextBreaker >= static_cast<int>(breakers.size())) {
            state = Restoring;
            hiddenFor = 0;
            if (platform::AudioSource* sound = generatorSound.Get()) sound->Play();
            // The generator coughs into life: she hears it where the last breaker is.
            if (Zadizu* z = zadizu.Get())
                if (!breakers.empty())
                    if (const DoorInteractable* last = breakers.back().Get())
                        z->OnSoundHeard(last->transform().position());
        }
        HoldBreakers();
        break;
    }
    case Restoring: {
        if (PlayerHidden()) hiddenFor += world().time().deltaTime();
        if (hiddenFor >= restoreSeconds) {
            Restore();
            break;
        }
        // The lamps come back one after another as the generator gets up to speed.
        const std::size_t lit =
            restoreSeconds > 0
                ? static_cast<std::size_t>(hiddenFor / restoreSeconds * static_cast<float>(lights.size()))
                : lights.size();
        for (std::size_t i = 0; i < lights.size() && i < lit; ++i)
            if (platform::Light* l = lights[i].Get(); l && !l->enabled()) {
                l->SetEnabled(true);
                Progress();
            }
        const std::size_t marks =
            restoreSeconds > 0
                ? static_cast<std::size_t>(hiddenFor / restoreSeconds * static_cast<float>(progressMarks.size() + 1))
                : progressMarks.size();
        for (std::size_t i = 0; i < progressMarks.size() && i < marks; ++i)
            if (platform::GameObject* o = progressMarks[i].Get(); o && !o->activeSelf()) o->SetActive(true);
        break;
    }
    default:
        break;
    }
}

bool PowerCut::PlayerHidden() const {
    // In a locker, or under a bed as she sees it.
    if (const PlayerDetection* p = player.Get(); p && p->IsHidden()) return true;
    if (const Zadizu* z = zadizu.Get()) return z->IsPlayerHidden();
    return !player;
}

void PowerCut::Progress() {
    // A step toward the way out restarts the countdown to the next ad break, as the task
    // chain's steps do.
    if (GameManager* gm = gameManager.Get()) gm->Reset_Ad_Time();
}

void PowerCut::Cut() {
    if (state != PowerOn) return;
    state = PowerOut;
    nextBreaker = 0;
    Progress();
    SetLights(false);
    if (Zadizu* z = zadizu.Get()) {
        baseRunSpeed = z->runSpeed;
        z->runSpeed = baseRunSpeed * speedFactor;
        baseSight = z->detectionRadius;
        z->detectionRadius = baseSight * sightFactor;
    }
    if (DoorInteractable* d = door.Get()) {
        d->heldShut = true;
        d->heldShutMessage = doorMessage;
    }
    HoldBreakers();
}

void PowerCut::Restore() {
    state = Restored;
    Progress();
    SetLights(true);
    if (Zadizu* z = zadizu.Get()) {
        z->runSpeed = baseRunSpeed;
        z->detectionRadius = baseSight;
    }
    if (DoorInteractable* d = door.Get()) d->heldShut = false;
    for (const auto& object : showWhenOn)
        platform::SetShown(object, true);
}

void PowerCut::HoldBreakers() {
    for (std::size_t i = 0; i < breakers.size(); ++i) {
        DoorInteractable* b = breakers[i].Get();
        if (!b) continue;
        const bool next = state == PowerOut && static_cast<int>(i) == nextBreaker;
        b->heldShut = !next;
        b->heldShutMessage = state == PowerOut ? orderMessage : idleMessage;
    }
    for (std::size_t i = 0; i < breakerLamps.size() && i < lampColours.size(); ++i)
        if (platform::MeshRenderer* m = breakerLamps[i].Get())
            m->emissive = state == PowerOut && static_cast<int>(i) == nextBreaker ? nextLampGlow : lampColours[i];
}

void PowerCut::SetLights(bool on) {
    for (const auto& light : lights)
        if (platform::Light* l = light.Get()) l->SetEnabled(on);
    if (!on) {
        glowColours = EmissiveOf(glows);
        for (const auto& glow : glows)
            if (platform::MeshRenderer* m = glow.Get()) m->emissive = platform::Vec3{0, 0, 0};
        return;
    }
    for (std::size_t i = 0; i < glows.size() && i < glowColours.size(); ++i)
        if (platform::MeshRenderer* m = glows[i].Get()) m->emissive = glowColours[i];
}

void PowerCut::Describe(platform::TypeRegistry& registry) {
    registry.Register<PowerCut>("PowerCut")
        .Field("gameManager", &PowerCut::gameManager)
        .Field("zadizu", &PowerCut::zadizu)
        .Field("player", &PowerCut::player)
        .Field("door", &PowerCut::door)
        .Field("breakers", &PowerCut::breakers)
        .Field("breakerLamps", &PowerCut::breakerLamps)
        .Field("nextLampGlow", &PowerCut::nextLampGlow)
        .Field("lights", &PowerCut::lights)
        .Field("glows", &PowerCut::glows)
        .Field("showWhenOn", &PowerCut::showWhenOn)
        .Field("progressMarks", &PowerCut::progressMarks)
        .Field("generatorSound", &PowerCut::generatorSound)
        .Field("speedFactor", &PowerCut::speedFactor)
        .Field("sightFactor", &PowerCut::sightFactor)
        .Field("restoreSeconds", &PowerCut::restoreSeconds)
        .Field("doorMessage", &PowerCut::doorMessage)
        .Field("orderMessage", &PowerCut::orderMessage)
        .Field("idleMessage", &PowerCut::idleMessage)
        .Field("state", &PowerCut::state)
        .Field("nextBreaker", &PowerCut::nextBreaker)
        .Field("hiddenFor", &PowerCut::hiddenFor)
        .Method("Cut", &PowerCut::Cut);
}

} // namespace game
