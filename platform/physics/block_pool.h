#pragma once

// Objects kept in blocks: what is made one after another lies back to back in memory. Bullet's
// step visits every body of the world, asleep or not, so a store full of goods steps fastest
// when their bodies sit together rather than among the game objects that own them.

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <class T, std::size_t BLOCK = 256> class BlockPool {
    struct alignas(T) Cell {
        unsigned char bytes[sizeof(T)];
    };

public:
    // Gives the object back to its pool when it goes.
    struct Release {
        BlockPool* pool = nullptr;
        void operator()(T* object) const { pool->Free(object); }
    };
    using Ptr = std::unique_ptr<T, Release>;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Every object must have been given back first.
    ~BlockPool() { assert(live == 0 && "a pooled object outlives its pool"); }

    // A freed place is used again first (the last freed first); else the next one of the last block.
    template <class... Args> Ptr Make(Args&&... args) {
        Cell* cell;
        if (!freeCells.empty()) {
            cell = freeCells.back();
            freeCells.pop_back();
        } else {
            if (blocks.empty() || usedInLast == BLOCK) {
                blocks.push_back(std::make_unique<Cell[]>(BLOCK));
                usedInLast = 0;
            }
            cell = &blocks.back()[usedInLast++];
        }
        T* object;
        try {
            object = new (cell->bytes) T(std::forward<Args>(args)...);
        } catch (...) {
            freeCells.push_back(cell);
            throw;
        }
        ++live;
        return Ptr(object, Release{this});
    }

private:
    void Free(T* object) {
        object->~T();
        freeCells.push_back(reinterpret_cast<Cell*>(object));
        --live;
    }

    std::vector<std::unique_ptr<Cell[]>> blocks;
    std::vector<Cell*> freeCells;
    std::size_t usedInLast = 0;
    std::size_t live = 0;
};

} // namespace platform
