#include "app/ad_overlay.h"

#include "app/overlay_canvas.h"
#include "platform/core/world.h"
#include "platform/services/ad_simulation.h"
#include "platform/ui/button.h"
#include "platform/ui/button_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cmath>

namespace app {

namespace {

// Reference-canvas anchors of the networks' positions.
platform::Vec2 AnchorOf(const std::string& name) {
    // Anchors are fractions of the parent, with y counted upwards: 0 is the bottom edge and 1 the
    // top.
    if (name == "TopLeft") return {0, 1};
    if (name == "TopCenter" || name == "Top") return {0.5f, 1};
    if (name == "TopRight") return {1, 1};
    if (name == "CenterLeft") return {0, 0.5f};
    if (name == "CenterRight") return {1, 0.5f};
    if (name == "BottomLeft") return {0, 0};
    if (name == "BottomCenter" || name == "Bottom") return {0.5f, 0};
    if (name == "BottomRight") return {1, 0};
    // Every other name, an unknown one included, lands in the centre.
    return {0.5f, 0.5f};
}

std::string NetworkTitle(platform::AdNetwork n) {
    return n == platform::AdNetwork::Max ? "AppLovin MAX" : "AdMob";
}

std::string FormatTitle(platform::AdFormat f) {
    switch (f) {
    case platform::AdFormat::Banner:
        return "banner";
    case platform::AdFormat::MRec:
        return "medium rectangle";
    case platform::AdFormat::Interstitial:
        return "interstitial";
    case platform::AdFormat::Rewarded:
        return "rewarded video";
    case platform::AdFormat::AppOpen:
        break;
    }
    return "app-open ad";
}

platform::GameObject& Box(platform::World& world, platform::GameObject& parent, const std::string& name,
                          platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size, platform::Color color,
                          bool takesPointer = false) {
    platform::GameObject& o = world.CreateObject(name, &parent);
    auto& rect = o.AddComponent<platform::RectTransform>();
    // One point serves as both anchors and pivot, so position is the offset between matching
    // points of box and parent: anchor {1, 1} with {-24, -24} puts the box's top right corner 24
    // units inside the parent's.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = o.AddComponent<platform::Image>();
    image.color = color;
    image.raycastTarget = takesPointer;
    return o;
}

void Label(platform::World& world, platform::GameObject& parent, const std::string& text, int fontSize,
           platform::Vec2 position, platform::Vec2 size, platform::Color color = {1, 1, 1, 1}) {
    platform::GameObject& o = world.CreateObject("Label", &parent);
    auto& rect = o.AddComponent<platform::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& label = o.AddComponent<platform::Text>();
    label.fontSize = fontSize;
    label.color = color;
    // Text takes no pointer hits, so a tap on a caption falls to the box under it.
    label.raycastTarget = false;
    label.SetText(text);
}

} // namespace

void AdOverlay::Sync(platform::World& world) {
    auto* sim = world.Get<platform::AdSimulation>();
    if (!sim) return;
    // What is on screen, down to the countdown's second: the overlay is rebuilt when it changes.
    std::string state;
    for (const auto& p : sim->VisiblePlacards())
        state += std::string(platform::AdNetworkName(p.network)) + std::string(platform::AdFormatName(p.format)) +
                 p.anchor + p.label + ";";
    if (const auto* ad = sim->showing()) {
        state += "|" + std::string(platform::AdNetworkName(ad->network)) +
                 std::string(platform::AdFormatName(ad->format)) + ad->unit;
        // Only a rewarded ad has a countdown. With 5 seconds to watch and 1.2 gone, 3.8 rounds up
        // to "#4"; the floor of zero keeps the key at "#0" once the time is up, which ends the
        // rebuilds.
        if (ad->format == platform::AdFormat::Rewarded)
            state += "#" + std::to_string(static_cast<int>(
                               std::ceil(std::max(0.0, sim->profile().rewardedSeconds - sim->ShowingFor()))));
    }
    // An equal string is not enough when there are ads to show: the canvas must still exist too,
    // or it is built again. With nothing to show, a missing canvas is the right state.
    if (state == shownState && (root || state.empty())) return;
    shownState = state;
    // This must come before the destruction below and live until the function ends, so that
    // neither the removal nor the build is reported.
    Unobserved quiet(world);
    if (platform::GameObject* old = root.Get()) world.DestroyImmediate(*old);
    root = nullptr;
    if (!state.empty()) Build(world, state);
}

void AdOverlay::Build(platform::World& world, const std::string&) {
    auto& sim = world.Require<platform::AdSimulation>();
    world.BeginBuild();
    platform::GameObject& canvas = OverlayCanvas(world, ROOT_PATH, 900);

    for (const auto& p : sim.VisiblePlacards()) {
        const platform::Vec2 anchor = AnchorOf(p.anchor);
        const platform::Vec2 size{std::min(p.size.x, 1280.0f), p.size.y};
        const platform::Color fill = p.network == platform::AdNetwork::Max ? platform::Color{0.05f, 0.25f, 0.55f, 1}
                                                                           : platform::Color{0.1f, 0.45f, 0.2f, 1};
        platform::GameObject& box = Box(world, canvas, "Placard", anchor, {0, 0}, size, fill);
        const int font = p.format == platform::AdFormat::MRec ? 22 : 16;
        const bool tall = p.format == platform::AdFormat::MRec;
        Label(world, box, "TEST AD  " + NetworkTitle(p.network) + " " + FormatTitle(p.format), font,
              {0, tall ? size.y * 0.15f : 8}, {size.x - 8, tall ? size.y * 0.4f : size.y / 2});
        Label(world, box, p.label, font - 2, {0, tall ? -size.y * 0.25f : -12}, {size.x - 8, size.y / 4},
              {0.8f, 0.9f, 1, 1});
    }

    if (const auto* ad = sim.showing()) {
        const platform::Vec2 centre{0.5f, 0.5f};
        platform::GameObject& screen =
            Box(world, canvas, "FullScreen", centre, {0, 0}, {1280, 720}, {0.04f, 0.04f, 0.08f, 0.97f}, true);
        // A tap on the ad itself.
        platform::GameObject& tap =
            Box(world, screen, "Tap", centre, {0, -20}, {760, 360}, {0.15f, 0.2f, 0.35f, 1}, true);
        tap.AddComponent<platform::Button>();
        Label(world, screen, "TEST AD", 56, {0, 250}, {1000, 70}, {1, 0.85f, 0.2f, 1});
        Label(world, screen, NetworkTitle(ad->network) + " " + FormatTitle(ad->format), 34, {0, 185}, {1000, 50});
        Label(world, tap, "unit " + platform::MaskIdentifier(ad->unit), 24, {0, 40}, {700, 40}, {0.8f, 0.9f, 1, 1});
        Label(world, tap, "(tap here to visit the advertiser)", 22, {0, -20}, {700, 40}, {0.7f, 0.7f, 0.8f, 1});
        std::string closeText = "Close";
        if (ad->format == platform::AdFormat::Rewarded) {
            const double left = sim.profile().rewardedSeconds - sim.ShowingFor();
            if (left > 0) {
                Label(world, screen, "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s", 30,
                      {0, -260}, {800, 44}, {1, 0.85f, 0.2f, 1});
                closeText = "Close (no reward)";
            } else {
                Label(world, screen, "Reward earned: close to collect it", 30, {0, -260}, {800, 44},
                      {0.4f, 1, 0.5f, 1});
            }
        }
        platform::GameObject& close =
            Box(world, screen, "Close", {1, 1}, {-24, -24}, {240, 64}, {0.85f, 0.2f, 0.2f, 1}, true);
        close.AddComponent<platform::Button>();
        // Escape, Enter or a controller's B close it too, the keys a player tries first.
        for (const char* key : {"Escape", "Return", "AC Back"}) {
            auto& binding = close.AddComponent<platform::ButtonKey>();
            binding.key = key;
            binding.label = "Close the ad";
        }
        Label(world, close, closeText, 24, {0, 0}, {230, 56});
    }
    world.EndBuild();
    root = platform::Ref<platform::GameObject>(&canvas);
}

} // namespace app
