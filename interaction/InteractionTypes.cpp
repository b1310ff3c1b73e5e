/*
 * Fills a TypeRegistry with the interaction components, giving each type a string name and binding
 * strings to its members so that scene files and the runner can reach them by name.
 * RegisterInteractionTypes is the one function visible outside; it runs five helpers, one per
 * group of types. The only state they share is the registry passed in, and the presence of
 * PlayerDetection there marks the whole set as done. Plain members are bound by pointer, computed
 * or static ones through a getter, and calls that take text through a lambda that checks the JSON
 * first.
 */
#include "interaction/InteractionTypes.h"

#include "enemies/HideSpot.h"
#include "interaction/Bomb.h"
#include "interaction/BreakSettler.h"
#include "interaction/CannedSoupEdible.h"
#include "interaction/CartHandler.h"
#include "interaction/DoorInteractable.h"
#include "interaction/DoorState.h"
#include "interaction/GenericDoorController.h"
#include "interaction/Item.h"
#include "interaction/PlayerDetection.h"
#include "interaction/PlayerGemCollector.h"
#include "interaction/PlayerRootMarker.h"
#include "interaction/RackItemID.h"
#include "interaction/RackSequencePlacer.h"
#include "interaction/RackSlot.h"
#include "interaction/RackTrigger.h"
#include "interaction/WorldItemSaveID.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/input/first_person_controller.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/outline.h"
#include "platform/scene/scene_description.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace game {

namespace {

using platform::Ref;

// Binds PlayerDetection under the same names as PlayerDetection::Describe does in its own source
// file. A member added, renamed or removed has to change in both lists, or the two would describe
// the type differently.
void RegisterDetector(platform::TypeRegistry& registry) {
    using P = PlayerDetection;
    // The compiler checks each member pointer but not the text beside it, so a mistyped name still
    // builds and then fails to match what a scene file says. The field "isHidden" and the property
    // "IsHidden" differ by one capital, and both are listed.
    registry.Register<P>("PlayerDetection")
        .Field("cam", &P::cam)
        .Field("detectRange", &P::detectRange)
        .Field("holdPosition", &P::holdPosition)
        .Field("heldItem", &P::heldItem)
        .Field("pickButton", &P::pickButton)
        .Field("throwButton", &P::throwButton)
        .Field("crosshair", &P::crosshair)
        .Field("canPick", &P::canPick)
        .Field("detectedItem", &P::detectedItem)
        .Field("putButton", &P::putButton)
        .Field("nearbyRack", &P::nearbyRack)
        .Field("doorButton", &P::doorButton)
        .Field("detectedDoor", &P::detectedDoor)
        .Field("hideButton", &P::hideButton)
        .Field("unhideButton", &P::unhideButton)
        .Field("nearbyHideSpot", &P::nearbyHideSpot)
        .Field("currentHideSpot", &P::currentHideSpot)
        .Field("isHidden", &P::isHidden)
        .Field("currentOutline", &P::currentOutline)
        .Field("controller", &P::controller)
        .Field("playerRb", &P::playerRb)
        .Property<bool>(
            "IsHidden", [](const P& p) { return p.IsHidden(); }, nullptr)
        .Property<Ref<HideSpot>>(
            "CurrentHideSpot", [](const P& p) { return Ref<HideSpot>(p.CurrentHideSpot()); }, nullptr)
        .Property<Ref<platform::Rigidbody>>(
            "HeldItem", [](const P& p) { return Ref<platform::Rigidbody>(p.HeldItem()); }, nullptr)
        .Method("PickItem", &P::PickItem)
        .Method("ThrowItem", &P::ThrowItem)
        .Method("PutItem", &P::PutItem)
        .Method("InteractDoor", &P::InteractDoor)
        .Method("HideInSpot", &P::HideInSpot)
        .Method("UnhideFromSpot", &P::UnhideFromSpot)
        .Method("ForceExitHide", &P::ForceExitHide)
        .Method("ResetInteractionStateForRespawn", &P::ResetInteractionStateForRespawn)
        .Method("SetNearbyRack", &P::SetNearbyRack)
        .Method("ClearNearbyRack", &P::ClearNearbyRack)
        .Method("SetNearbyHideSpot", &P::SetNearbyHideSpot)
        .Method("ClearNearbyHideSpot", &P::ClearNearbyHideSpot)
        .Method("ClearOutline", &P::ClearOutline)
        .Method("DetectInteractables", &P::DetectInteractables);

    registry.Register<PlayerRootMarker>("PlayerRootMarker")
        .Field("playerDetection", &PlayerRootMarker::playerDetection);
}

// Groups what can be carried or broken. Running state such as isHeld and lastSoundTime is bound
// beside the tuning values, so it can be reached by name too.
void RegisterItems(platform::TypeRegistry& registry) {
    // Same list as Item::Describe, so a change belongs in both. The private flag broken is in
    // neither. lastSoundTime begins at -999: at time 0 the gap is 999 s, well over the default
    // soundCooldown of 0.25 s, so the first impact is not held back.
    registry.Register<Item>("Item")
        .Field("breakSound", &Item::breakSound)
        .Field("IsBreakable", &Item::IsBreakable)
        .Field("breakThreshold", &Item::breakThreshold)
        .Field("noiseThreshold", &Item::noiseThreshold)
        .Field("soundCooldown", &Item::soundCooldown)
        .Field("playerPushForce", &Item::playerPushForce)
        .Field("playerCollisionNoiseThreshold", &Item::playerCollisionNoiseThreshold)
        .Field("playerTag", &Item::playerTag)
        .Field("isHeld", &Item::isHeld)
        .Field("lastSoundTime", &Item::lastSoundTime)
        .Field("rb", &Item::rb)
        .Method("SetHeldState", &Item::SetHeldState)
        .Method("BreakItem", &Item::BreakItem);

    // Item::BreakItem adds this component itself when the object has none, and then the class
    // defaults apply. An object that already carries one keeps it, with the values it was given.
    registry.Register<BreakSettler>("BreakSettler")
        .Field("settleDelay", &BreakSettler::settleDelay)
        .Field("restSpeed", &BreakSettler::restSpeed)
        .Field("settling", &BreakSettler::settling);

    // fuseBurning is a function, not a stored flag, so it goes in as a property whose getter calls
    // it at each read.
    registry.Register<Bomb>("Bomb")
        .Field("throwForce", &Bomb::throwForce)
        .Field("blastDelay", &Bomb::blastDelay)
        .Field("destroyDelayAfterBlast", &Bomb::destroyDelayAfterBlast)
        .Field("blastRadius", &Bomb::blastRadius)
        .Field("blastForce", &Bomb::blastForce)
        .Field("blastEffect", &Bomb::blastEffect)
        .Field("BlastSound", &Bomb::BlastSound)
        .Field("rb", &Bomb::rb)
        .Field("effectInstance", &Bomb::effectInstance)
        .Property<bool>(
            "fuseBurning", [](const Bomb& b) { return b.fuseBurning(); }, nullptr)
        .Method("PickUp", &Bomb::PickUp)
        .Method("Throw", &Bomb::Throw);
}

// Most door operations are bound directly. The clip and sound calls go through MethodJson instead,
// where a lambda turns the caller's JSON into the argument the door needs.
void RegisterDoors(platform::TypeRegistry& registry) {
    using D = DoorInteractable;
    registry.Register<D>("DoorInteractable")
        .Field("doorAnimation", &D::doorAnimation)
        .Field("openClipName", &D::openClipName)
        .Field("closeClipName", &D::closeClipName)
        .Field("lockedClipName", &D::lockedClipName)
        .Field("openOnlyDoor", &D::openOnlyDoor)
        .Field("isOpen", &D::isOpen)
        .Field("isLocked", &D::isLocked)
        .Field("requiresKey", &D::requiresKey)
        .Field("requiresRemote", &D::requiresRemote)
        .Field("isEscapeDoor", &D::isEscapeDoor)
        .Field("solidDoorCollider", &D::solidDoorCollider)
        .Field("navMeshObstacle", &D::navMeshObstacle)
        .Field("autoControlBlocking", &D::autoControlBlocking)
        .Field("audioSource", &D::audioSource)
        .Field("openSound", &D::openSound)
        .Field("closeSound", &D::closeSound)
        .Field("lockedSound", &D::lockedSound)
        .Field("isPlaying", &D::isPlaying)
        .Field("animationEndTime", &D::animationEndTime)
        .Method("Interact", &D::Interact)
        .Method("OpenByZadizu", &D::OpenByZadizu)
        .Method("OpenDoor", &D::OpenDoor)
        .Method("CloseDoor", &D::CloseDoor)
        .Method("PlayLockedFeedback", &D::PlayLockedFeedback)
        .MethodJson("StartClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        // The type is tested before get, so a number, a null or an array is
                        // answered with an error and the door is left untouched.
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        d.StartClip(j.get<std::string>());
                        return {};
                    })
        .MethodJson("HasClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        (void)d.HasClip(j.get<std::string>());
                        // An empty ValueResult tells the caller that the call went through; it
                        // does not carry what HasClip answered.
                        return {};
                    })
        .MethodJson("GetClipLengthSafe", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        if (!j.is_string()) return platform::MakeError("expected a clip name");
                        (void)d.GetClipLengthSafe(j.get<std::string>());
                        return {};
                    })
        .MethodJson("PlayClip", 1,
                    [](D& d, const platform::Json& j) -> platform::ValueResult {
                        // The door's own sounds by field name: "openSound", "closeSound", "lockedSound".
                        if (!j.is_string()) return platform::MakeError("expected a sound field name");
                        // Copied out once, because it is compared up to three times and may then
                        // be quoted in the error.
                        const std::string which = j.get<std::string>();
                        // The text selects one of the door's own sound fields, and the comparison
                        // is exact. "closeSound" fails the first test, matches the second and
                        // plays d.closeSound; "CloseSound" matches none and returns the error
                        // unknown sound "CloseSound". A new sound field needs its own branch here.
                        if (which == "openSound")
                            d.PlayClip(d.openSound);
                        else if (which == "closeSound")
                            d.PlayClip(d.closeSound);
                        else if (which == "lockedSound")
                            d.PlayClip(d.lockedSound);
                        else
                            return platform::MakeError("unknown sound \"" + which + "\"");
                        return {};
                    })
        .Method("DisableBlockingForOpen", &D::DisableBlockingForOpen)
        .Method("EnableBlockingForClose", &D::EnableBlockingForClose)
        .Method("ApplyBlockingStateInstant", &D::ApplyBlockingStateInstant);

    // Names belong to their type: "isOpen" and "OpenDoor" each occur under two of the door types
    // in this function, and each binds to a member of its own class.
    registry.Register<DoorState>("DoorState").Field("isOpen", &DoorState::isOpen);

    using G = GenericDoorController;
    registry.Register<G>("GenericDoorController")
        .Field("playerCamera", &G::playerCamera)
        .Field("openButton", &G::openButton)
        .Field("closeButton", &G::closeButton)
        .Field("rayDistance", &G::rayDistance)
        .Field("doorTag", &G::doorTag)
        .Field("openY", &G::openY)
        .Field("closeY", &G::closeY)
        .Field("rotationSpeed", &G::rotationSpeed)
        .Field("currentDoor", &G::currentDoor)
        .Field("rotatingDoor", &G::rotatingDoor)
        .Field("targetY", &G::targetY)
        .Field("isRotating", &G::isRotating)
        .Method("OpenDoor", &G::OpenDoor)
        .Method("CloseDoor", &G::CloseDoor)
        .Method("HideButtons", &G::HideButtons);
}

void RegisterRacks(platform::TypeRegistry& registry) {
    using R = RackSequencePlacer;
    // PlayerDetection relies on two of these while the game runs: HasEmptySlot helps decide
    // whether the put button shows, and PlaceNext receives the held body. HasEmptySlot is computed
    // by a call, so it has a getter, unlike the plain field occupied.
    registry.Register<R>("RackSequencePlacer")
        .Field("slotPoints", &R::slotPoints)
        .Field("rackSaveKey", &R::rackSaveKey)
        .Field("itemPrefabs", &R::itemPrefabs)
        .Field("occupied", &R::occupied)
        .Property<bool>(
            "HasEmptySlot", [](const R& r) { return r.HasEmptySlot(); }, nullptr)
        .Method("PlaceNext", &R::PlaceNext)
        .Method("LoadRack", &R::LoadRack)
        .MethodJson("FindPrefabById", 1,
                    [](R& r, const platform::Json& j) -> platform::ValueResult {
                        // Anything but a string is turned away before the lookup, so
                        // FindPrefabById is handed text each time, though that text may be empty.
                        if (!j.is_string()) return platform::MakeError("expected a type id");
                        (void)r.FindPrefabById(j.get<std::string>());
                        return {};
                    })
        .Method("ClearSavedRack", &R::ClearSavedRack);

    registry.Register<RackTrigger>("RackTrigger").Field("rack", &RackTrigger::rack);
    registry.Register<RackItemID>("RackItemID").Field("itemId", &RackItemID::itemId);
    registry.Register<WorldItemSaveID>("WorldItemSaveID")
        .Field("uniqueId", &WorldItemSaveID::uniqueId)
        .Method("MarkTaken", &WorldItemSaveID::MarkTaken);
    // CanPlace is worked out by calling the slot at each read, so it has a getter and no setter;
    // occupied and storedItem are the stored fields beside it.
    registry.Register<RackSlot>("RackSlot")
        .Field("placePoint", &RackSlot::placePoint)
        .Field("occupied", &RackSlot::occupied)
        .Field("storedItem", &RackSlot::storedItem)
        .Property<bool>(
            "CanPlace", [](const RackSlot& s) { return s.CanPlace(); }, nullptr)
        .Method("PlaceItem", &RackSlot::PlaceItem)
        .Method("ClearSlot", &RackSlot::ClearSlot);
}

void RegisterPickups(platform::TypeRegistry& registry) {
    using C = CannedSoupEdible;
    // currentTarget and isButtonHooked are static, one value shared by all instances, and a static
    // has no pointer-to-member to give to Field. They go in as properties whose lambdas ignore the
    // object passed to them, so reading them through any instance gives the same answer.
    registry.Register<C>("CannedSoupEdible")
        .Field("currentOutline", &C::currentOutline)
        .Field("uniqueID", &C::uniqueID)
        .Field("playerCamera", &C::playerCamera)
        .Field("rayDistance", &C::rayDistance)
        .Field("targetTag", &C::targetTag)
        .Field("pickButton", &C::pickButton)
        .Property<Ref<C>>(
            "currentTarget", [](const C&) { return C::currentTarget; }, nullptr)
        .Property<bool>(
            "isButtonHooked", [](const C&) { return C::isButtonHooked; }, nullptr)
        .Method("OnPickButtonClicked", &C::OnPickButtonClicked)
        .Method("PickItem", &C::PickItem)
        .Method("ShowPickButton", &C::ShowPickButton)
        .Method("HidePickButton", &C::HidePickButton)
        .Method("ClearOutline", &C::ClearOutline)
        .Method("CheckRayHit", &C::CheckRayHit);

    // Registered with nothing bound under it; the type is known to the registry by its name alone.
    registry.Register<PlayerGemCollector>("PlayerGemCollector");

    registry.Register<CartHandler>("CartHandler")
        .Field("holdPoint", &CartHandler::holdPoint)
        .Field("throwButton", &CartHandler::throwButton)
        .Field("cartRb", &CartHandler::cartRb)
        .Field("isHoldingCart", &CartHandler::isHoldingCart)
        .Field("cartObject", &CartHandler::cartObject)
        .Method("DropCart", &CartHandler::DropCart);
}

} // namespace

// Entry point for the whole set, which a caller may run again on the same registry. The check
// looks at PlayerDetection alone: if that type is already there, whoever put it there, none of the
// helpers run.
void RegisterInteractionTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<PlayerDetection>()) return;
    RegisterItems(registry);
    RegisterDoors(registry);
    RegisterRacks(registry);
    RegisterPickups(registry);
    // The detector comes last so that the type tested above appears after the other four groups
    // are in. If it came first, a run that stopped partway would leave a registry that looks
    // complete.
    RegisterDetector(registry);
}

} // namespace game
