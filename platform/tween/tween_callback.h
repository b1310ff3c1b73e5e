#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform {

// A callback of a tween, kept inline so that starting a tween never allocates. It holds any
// small copyable callable (a lambda capturing a pointer and a few values); a larger capture
// fails to compile instead of falling back to the heap.
class TweenCallback {
public:
    static constexpr std::size_t CAPACITY = 40;

    TweenCallback() = default;
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> && std::is_invocable_v<F&>)
        TweenCallback(F fn) { // NOLINT: implicit on purpose, so lambdas pass straight in
        static_assert(sizeof(F) <= CAPACITY, "the callback captures too much to be kept inline");
        static_assert(alignof(F) <= 8);
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a tween callback may capture only plain values, pointers and references");
        ::new (static_cast<void*>(storage)) F(fn);
        invoke = [](void* p) { (*static_cast<F*>(p))(); };
    }

    explicit operator bool() const { return invoke != nullptr; }
    // Runs a copy, so the callback may kill the tween that holds it.
    void operator()() const {
        if (!invoke) return;
        TweenCallback copy = *this;
        copy.invoke(copy.storage);
    }

private:
    alignas(8) unsigned char storage[CAPACITY]{};
    void (*invoke)(void*) = nullptr;
};

} // namespace platform
