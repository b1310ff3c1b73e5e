/*
 * Checks which lights are kept for a viewer at the origin, and in what order, under an upper
 * limit. The fixture creates real light objects in its own world and lists them in creation order,
 * then turns the selector's answer into names to compare. Directional lights lead, the others
 * follow by how near their range comes to the viewer, and ties keep the given order.
 */
#include "platform/render/gl/light_selection.h"

#include "platform/core/world.h"
#include "platform/render/light.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class LightSelectionTest : public ::testing::Test {
protected:
    Light& Add(const char* name, LightType type, Vec3 position, float range = 1) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        Light& l = o.AddComponent<Light>();
        l.type = type;
        l.range = range;
        all.push_back(&l);
        return l;
    }
    std::vector<std::string> Chosen(std::size_t max) {
        selector.Select(all, Vec3{0, 0, 0}, max, out);
        std::vector<std::string> names;
        for (Light* l : out)
            names.push_back(l->gameObject().name());
        return names;
    }
    World world;
    std::vector<Light*> all;
    std::vector<Light*> out;
    LightSelection selector;
};

TEST_F(LightSelectionTest, DirectionalFirstThenTheNearestReach) {
    // Twelve small point lights at 2..13 m (given far to near), a sun, and a wide lamp 30 m off
    // whose range still holds the viewer.
    const char* names[] = {"p13", "p12", "p11", "p10", "p9", "p8", "p7", "p6", "p5", "p4", "p3", "p2"};
    for (int i = 0; i < 12; ++i)
        Add(names[i], LightType::Point, {float(13 - i), 0, 0});
    // Distance does not matter for the sun. The lamp's range of 40 passes the viewer by 10, while
    // p2 at 2 m with range 1 stops 1 m short.
    Add("sun", LightType::Directional, {100, 100, 100});
    Add("lamp", LightType::Spot, {0, 0, 30}, 40);
    EXPECT_EQ(Chosen(8), (std::vector<std::string>{"sun", "lamp", "p2", "p3", "p4", "p5", "p6", "p7"}));
    EXPECT_EQ(Chosen(100).size(), 14u);
    EXPECT_EQ(Chosen(0).size(), 0u);
}

TEST_F(LightSelectionTest, LeavesOutLightsThatCannotShine) {
    Add("off", LightType::Point, {1, 0, 0}).SetEnabled(false);
    Add("dark", LightType::Point, {1, 0, 0}).intensity = 0;
    Add("hidden", LightType::Point, {1, 0, 0}).gameObject().SetActive(false);
    // Being out of range does not exclude a light; it only ranks it lower.
    Add("far", LightType::Point, {50, 0, 0});
    // A null entry is skipped.
    all.push_back(nullptr);
    EXPECT_EQ(Chosen(8), (std::vector<std::string>{"far"}));
}

TEST_F(LightSelectionTest, EqualReachKeepsTheGivenOrder) {
    Add("a", LightType::Point, {0, 0, 1}, 5);
    Add("b", LightType::Point, {0, 1, 0}, 5);
    Add("c", LightType::Point, {1, 0, 0}, 5);
    EXPECT_EQ(Chosen(8), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
