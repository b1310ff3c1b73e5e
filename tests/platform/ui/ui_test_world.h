/*
 * Gives UI tests a world with the UI types and assets registered and a running UI system, and a
 * resolver that turns textual references into live objects. Tests build a canvas first and then
 * hang widgets below it, placed in plain pixel coordinates. The resolver is separate from the
 * fixture, and a test that sets fields from JSON makes one over the same world.
 */
#pragma once

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/registration.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::test {

// A world with the UI types, the sprite assets and a UiSystem, plus helpers that lay out
// widgets in canvas pixels.
class UiWorld : public ::testing::Test {
protected:
    UiWorld() {
        world.log.SetConsole(false);
        RegisterUiTypes(world.types);
        RegisterUiAssets(world.assets);
        ui = &world.AddService<UiSystem>(world);
    }

    GameObject& MakeCanvas(std::string name, int sortingOrder = 0) {
        GameObject& o = world.CreateObject(std::move(name));
        // A higher sorting order puts the whole canvas on top of lower ones, whichever was created
        // first.
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        o.AddComponent<RectTransform>();
        return o;
    }

    // A widget with its bottom-left corner at (x, y) of its parent, anchored bottom-left.
    GameObject& MakeWidget(std::string name, GameObject& parent, float x, float y, float w, float h,
                           bool withImage = true) {
        GameObject& o = world.CreateObject(std::move(name), &parent);
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, position and size are the rectangle itself:
        // (100, 100, 200, 100) covers x 100 to 300 and y 100 to 200 of the parent.
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.anchoredPosition = Vec2{x, y};
        rt.sizeDelta = Vec2{w, h};
        // Without an image the widget has no graphic of its own for a raycast to hit, which suits
        // pure containers and labels.
        if (withImage) o.AddComponent<Image>();
        return o;
    }

    World world;
    UiSystem* ui = nullptr;
};

// Resolves "/Path" and "/Path#Type" against the live world, for reading persistent listeners.
class WorldResolver : public RefResolver {
public:
    // Only a reference to the world is kept, so the world must outlive the resolver.
    explicit WorldResolver(World& w) : RefResolver(w.types), live(w) {}
    ObjectResult ResolveObject(std::string_view path) const override {
        GameObject* o = live.Find(path);
        return {o != nullptr, o, o ? "" : "no object " + std::string(path)};
    }
    ComponentResult ResolveComponent(std::string_view path, std::string_view typeName,
                                     const TypeInfo* wanted) const override {
        GameObject* o = live.Find(path);
        if (!o) return {false, nullptr, "no object " + std::string(path)};
        // A path without "#Type" falls back to the type the field asks for. If neither gives a
        // known type, the loop matches nothing and the failure is returned.
        const TypeInfo* type = typeName.empty() ? wanted : types().Find(typeName);
        // Takes the first component that is of the type or derived from it. Components without
        // type information are passed over.
        for (const auto& c : o->components())
            if (c->type() && type && c->type()->IsA(*type)) return {true, c.get(), ""};
        return {false, nullptr, "no " + std::string(typeName) + " on " + std::string(path)};
    }
    AssetResult ResolveAsset(std::string_view kind, std::string_view name) const override {
        std::string error;
        // The asset store writes the reason for a failure itself, and it is passed on unchanged.
        auto a = live.assets.Find(kind, name, &error);
        return {a != nullptr, a, error};
    }
    World* world() const override { return &live; }

private:
    World& live;
};

} // namespace platform::test
