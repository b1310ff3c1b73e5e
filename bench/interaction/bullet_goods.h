#pragma once

// Resting goods built directly with Bullet: the raw side of the benchmarks that hold the engine's
// physics against the library it runs on.

#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bench_interaction {

inline constexpr float BULLET_STEP = platform::PhysicsWorld::FIXED_STEP;

// n boxes of a tin's size (0.15 x 0.2 x 0.15 m, 1 kg, the engine's margin and damping) in a grid
// half a metre apart on a static floor, as the engine's GoodsOnFloor: stepped with stepSimulation
// one fixed step at a time; allBoundingBoxes recomputes every box each step, as Bullet comes.
struct BulletGoods {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape;
    btCollisionObject floor;
    btBoxShape goodShape{btVector3(0.075f, 0.1f, 0.075f)};
    std::vector<std::unique_ptr<btRigidBody>> goods;

    static btVector3 FloorHalf(int n) {
        const float side = std::ceil(std::sqrt(static_cast<float>(n)));
        return {(side * 0.5f + 200.0f) * 0.5f, 0.5f, (side * 0.5f + 200.0f) * 0.5f};
    }

    BulletGoods(int n, bool allBoundingBoxes) : floorShape(FloorHalf(n)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(allBoundingBoxes);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&floor);
        floor.forceActivationState(ISLAND_SLEEPING); // as Bullet does for a static rigid body
        // The engine's box keeps Bullet's margin inside a box thinner than two margins.
        goodShape.setMargin(std::min(0.04f, 0.075f * 0.5f));
        btVector3 inertia;
        goodShape.calculateLocalInertia(1.0f, inertia);
        // Angular drag 0.05 per second as the engine turns it into Bullet's damping.
        const float angularDamping = 1.0f - std::pow(1.0f + BULLET_STEP * 0.05f, -1.0f / BULLET_STEP);
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &goodShape, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3((i % side) * 0.5f - side * 0.25f, 0.1f, (i / side) * 0.5f - side * 0.25f));
            info.m_angularDamping = angularDamping;
            goods.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(goods.back().get());
        }
    }
    ~BulletGoods() {
        for (auto& g : goods)
            world.removeRigidBody(g.get());
        world.removeCollisionObject(&floor);
    }
    void Step() { world.stepSimulation(BULLET_STEP, 0, BULLET_STEP); }
    int Asleep() const {
        int n = 0;
        for (const auto& g : goods)
            n += g->getActivationState() == ISLAND_SLEEPING;
        return n;
    }
};

} // namespace bench_interaction
