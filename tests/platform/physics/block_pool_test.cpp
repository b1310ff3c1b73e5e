// The pool that keeps the bodies of the physics world back to back.

#include "platform/physics/block_pool.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

int alive = 0;

struct Counted {
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

TEST(BlockPool, MakesInARowBackToBackReusesWhatWasFreedAndEndsEveryObject) {
    alive = 0;
    {
        BlockPool<Counted, 4> pool;
        std::vector<BlockPool<Counted, 4>::Ptr> made;
        for (int i = 0; i < 6; ++i)
            made.push_back(pool.Make(i));
        EXPECT_EQ(alive, 6);
        // Within a block the next object follows the last one; the fifth starts a new block.
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made[i].get()) -
                          reinterpret_cast<std::uintptr_t>(made[i - 1].get()),
                      sizeof(Counted));
        EXPECT_EQ(made[5].get() - made[4].get(), 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(made[i]->value, i);

        Counted* second = made[1].get();
        Counted* third = made[2].get();
        made[1].reset();
        made[2].reset();
        EXPECT_EQ(alive, 4);
        // The last freed place first, then the one before, then a fresh one.
        auto a = pool.Make(10);
        auto b = pool.Make(11);
        auto c = pool.Make(12);
        EXPECT_EQ(a.get(), third);
        EXPECT_EQ(b.get(), second);
        EXPECT_EQ(c.get() - made[5].get(), 1);
        EXPECT_EQ(b->value, 11);
        EXPECT_EQ(alive, 7);
        made.clear();
        a.reset();
        b.reset();
        c.reset();
        EXPECT_EQ(alive, 0);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace platform
