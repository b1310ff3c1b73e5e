// Weak references, lookups through the hierarchy and path names.

#include "tests/platform/core/recorder.h"

#include "platform/core/world.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// Marker and Probe have no behaviour; they exist so that lookups by type have two distinct types
// to tell apart.
struct Marker : Component {};
struct Probe : Component {};

// A local of this type inside a coroutine is destroyed with the coroutine's frame, even one still
// suspended, so the line proves that the frame was released.
struct FrameGuard {
    std::vector<std::string>* lines;
    ~FrameGuard() { lines->push_back("routine frame freed"); }
};

Routine WaitLong(std::vector<std::string>* lines) {
    // The guard sits before the wait, so it already lives in the frame when the routine is
    // suspended. The 1000 seconds never pass in the test, so the frame can go by teardown alone.
    FrameGuard guard{lines};
    co_await WaitSeconds(1000.0f);
}

TEST(References, AStaleRefReadsNullEvenWhenItsSlotIsReused) {
    Scene s;
    GameObject& a = s.world.CreateObject("A");
    Recorder& rec = s.Add(a, "A");
    Ref<GameObject> refObject(&a);
    Ref<Recorder> refRecorder(&rec);
    Ref<Component> refComponent = refRecorder;
    // Saved now, because after the frame ends the object is gone and "a" may no longer be read.
    const std::uint32_t oldSlot = a.Id().index;

    s.world.Destroy(a);
    EXPECT_TRUE(refObject) << "a deferred destroy keeps the object until the end of the frame";
    s.Frame();

    EXPECT_FALSE(refObject);
    EXPECT_EQ(refRecorder, nullptr);
    EXPECT_EQ(refComponent.Get(), nullptr);
    GameObject& b = s.world.CreateObject("B");
    // Asserted, not just expected: if the slot were not reused, the next check would prove nothing
    // about stale references.
    ASSERT_EQ(b.Id().index, oldSlot) << "the new object takes the freed slot";
    EXPECT_FALSE(refObject) << "the old reference never finds the new object";
    EXPECT_TRUE(Ref<GameObject>(&b));
}

TEST(References, ARefKeptAfterItsWorldIsDestroyedReadsNull) {
    // Static, so these references outlive the scene below and are themselves destroyed only at
    // program exit.
    static Ref<GameObject> keptObject;
    static Ref<Component> keptComponent;
    {
        Scene s;
        Recorder& r = s.Spawn("A");
        keptObject = &r.gameObject();
        keptComponent = &r;
        ASSERT_TRUE(keptObject);
        ASSERT_TRUE(keptComponent);
    }
    EXPECT_FALSE(keptObject);
    EXPECT_FALSE(keptComponent);

    // A new world takes the freed world slot; the old references still find nothing.
    World next;
    next.log.SetConsole(false);
    // Fills the first object and component slots, so a reference that compared nothing but slot
    // numbers would now find a filler.
    for (int i = 0; i < 4; ++i)
        next.CreateObject("Filler").AddComponent<Marker>();
    EXPECT_FALSE(keptObject);
    EXPECT_FALSE(keptComponent);
}

TEST(References, WorldTeardownDestroysEveryComponentOnceAndFreesWaitingRoutines) {
    std::vector<std::string> lines;
    {
        // The world is declared after "lines" and in an inner block, so its destructor can still
        // write there and has finished before the comparison.
        World w;
        w.log.SetConsole(false);
        GameObject& keep = w.CreateObject("Kept");
        w.DontDestroyOnLoad(keep);
        keep.AddComponent<Recorder>(lines, "Kept");
        GameObject& child = w.CreateObject("Child", &keep);
        Recorder& c = child.AddComponent<Recorder>(lines, "Child");
        (void)c.StartRoutine(WaitLong(&lines));
        c.Invoke("later", 1000.0f, [&lines] { lines.push_back("delayed call ran"); });
        w.Step(0.1f);
        // Drops the lines from creation and the first step, leaving those of the teardown.
        lines.clear();
    }
    // The child goes before its parent, and its waiting routine is freed after its OnDestroy.
    // "delayed call ran" is absent: a pending call is dropped at teardown, not run early.
    EXPECT_EQ(lines, (std::vector<std::string>{"Child.OnDisable", "Child.OnDestroy", "routine frame freed",
                                               "Kept.OnDisable", "Kept.OnDestroy"}));
}

// Root
//   Hidden (inactive, Probe)
//     Deep (Probe, Marker)
//   Shown (Probe)
struct LookupScene : Scene {
    // The base class has already built the world here. The references are then set in the order
    // they are declared, so each parent must be declared before its children.
    LookupScene()
        : root(world.CreateObject("Root")), hidden(world.CreateObject("Hidden", &root)),
          deep(world.CreateObject("Deep", &hidden)), shown(world.CreateObject("Shown", &root)) {
        hiddenProbe = &hidden.AddComponent<Probe>();
        deepProbe = &deep.AddComponent<Probe>();
        deep.AddComponent<Marker>();
        shownProbe = &shown.AddComponent<Probe>();
        rootMarker = &root.AddComponent<Marker>();
        // Switches off Hidden alone. Deep keeps its own active flag and is inactive through its
        // parent.
        hidden.SetActive(false);
    }
    GameObject& root;
    GameObject& hidden;
    GameObject& deep;
    GameObject& shown;
    Probe* hiddenProbe;
    Probe* deepProbe;
    Probe* shownProbe;
    Marker* rootMarker;
};

TEST(Lookups, InactiveObjectsAreSkippedUnlessAskedFor) {
    LookupScene s;
    EXPECT_FALSE(s.hidden.activeSelf());
    EXPECT_FALSE(s.deep.activeInHierarchy());
    EXPECT_TRUE(s.deep.activeSelf());

    EXPECT_EQ(s.world.FindObjectOfType<Probe>(), s.shownProbe);
    // Hidden comes before Shown, so asking for inactive objects changes which Probe is first, not
    // merely whether one is found.
    EXPECT_EQ(s.world.FindObjectOfType<Probe>(true), s.hiddenProbe);
    EXPECT_EQ(s.root.GetComponentInChildren<Probe>(), s.shownProbe);
    EXPECT_EQ(s.root.GetComponentInChildren<Probe>(true), s.hiddenProbe);
    // The search includes the starting object, and here that object is inactive itself, so nothing
    // under it counts either.
    EXPECT_EQ(s.hidden.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(s.hidden.GetComponentInChildren<Probe>(true), s.hiddenProbe);

    std::vector<Probe*> all, active;
    s.world.FindObjectsOfType<Probe>(all, true);
    s.world.FindObjectsOfType<Probe>(active);
    EXPECT_EQ(all, (std::vector<Probe*>{s.hiddenProbe, s.deepProbe, s.shownProbe}));
    EXPECT_EQ(active, (std::vector<Probe*>{s.shownProbe}));
}

TEST(Lookups, GetComponentInParentClimbsPastInactiveObjectsOnlyWhenAskedFor) {
    LookupScene s;
    // Deep has a Marker of its own, but it is inactive in the hierarchy: the search goes on up.
    EXPECT_EQ(s.deep.GetComponentInParent<Marker>(), s.rootMarker);
    // The climb begins at the object itself, so Deep's own Marker wins over Root's once inactive
    // objects count.
    EXPECT_EQ(s.deep.GetComponentInParent<Marker>(true), s.deep.GetComponent<Marker>());
    EXPECT_EQ(s.deep.GetComponentInParent<Probe>(true), s.deepProbe);
    // Deep and Hidden hold Probes but are inactive, and Root is active but has none.
    EXPECT_EQ(s.deep.GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(s.shown.GetComponentInParent<Marker>(), s.rootMarker);

    s.hidden.SetActive(true);
    EXPECT_EQ(s.deep.GetComponentInParent<Marker>(), s.deep.GetComponent<Marker>());
    EXPECT_EQ(s.world.FindObjectOfType<Probe>(), s.hiddenProbe);
}

TEST(Lookups, DuplicateNamesGetNumberedPathNamesThatFindResolves) {
    Scene s;
    GameObject& tin1 = s.world.CreateObject("Tin");
    GameObject& tin2 = s.world.CreateObject("Tin");
    GameObject& tin3 = s.world.CreateObject("Tin");
    GameObject& lid = s.world.CreateObject("Lid", &tin2);
    GameObject& spare = s.world.CreateObject("Lid");

    EXPECT_EQ(tin1.pathName(), "Tin");
    EXPECT_EQ(tin2.pathName(), "Tin~2");
    EXPECT_EQ(tin3.pathName(), "Tin~3");
    EXPECT_EQ(tin3.name(), "Tin");
    // A path is made of path names, so the numbered form of the parent appears in it.
    EXPECT_EQ(lid.Path(), "/Tin~2/Lid");
    EXPECT_EQ(s.world.Find("/Tin~2/Lid"), &lid);
    EXPECT_EQ(s.world.Find("Tin~3"), &tin3);
    EXPECT_EQ(s.world.Find("/Tin~4"), nullptr);
    EXPECT_EQ(s.world.Find("/Tin~2/Lid/.."), &tin2);

    // A sibling whose own name looks numbered takes that number.
    GameObject& literal = s.world.CreateObject("Crate~2");
    GameObject& padded = s.world.CreateObject("Crate~02");
    // "Crate~2" is taken, so the second plain Crate skips to 3. "Crate~02" is a different string
    // and blocks no number.
    GameObject& crate1 = s.world.CreateObject("Crate");
    GameObject& crate2 = s.world.CreateObject("Crate");
    EXPECT_EQ(literal.pathName(), "Crate~2");
    EXPECT_EQ(padded.pathName(), "Crate~02");
    EXPECT_EQ(crate1.pathName(), "Crate");
    EXPECT_EQ(crate2.pathName(), "Crate~3");

    // Moving under a parent that already has a "Lid" numbers the newcomer.
    spare.SetParent(&tin2);
    EXPECT_EQ(spare.Path(), "/Tin~2/Lid~2");
    EXPECT_EQ(s.world.Find("/Tin~2/Lid~2"), &spare);

    // An object waiting to be destroyed is no longer found; its number is free again after it goes.
    s.world.Destroy(tin2);
    EXPECT_EQ(s.world.Find("/Tin~2"), nullptr);
    s.Frame();
    GameObject& tin4 = s.world.CreateObject("Tin");
    EXPECT_EQ(tin4.pathName(), "Tin~2");
    // Both lids went with their parent, and the new object under the old path name has no
    // children.
    EXPECT_EQ(s.world.Find("/Tin~2/Lid"), nullptr);

    // A rename gives up the old path name and takes the first free one of the new name; names
    // that are path steps are refused.
    tin3.SetName("Crate");
    // "Crate", "Crate~2" and "Crate~3" are in use, so 4 is the first free number.
    EXPECT_EQ(tin3.pathName(), "Crate~4");
    GameObject& tin5 = s.world.CreateObject("Tin");
    // The rename freed number 3, while "Tin" and "Tin~2" are held by tin1 and tin4.
    EXPECT_EQ(tin5.pathName(), "Tin~3");
    for (const char* bad : {"a/b", ".", "..", "a#b", ""}) {
        tin5.SetName(bad);
        EXPECT_EQ(tin5.pathName(), "Tin~3") << bad;
        // A refused name must also leave the lookup entry in place, not just the stored name.
        EXPECT_EQ(s.world.Find("/Tin~3"), &tin5) << bad;
    }
}

} // namespace
} // namespace platform::testing

namespace platform::testing {
namespace {

struct Lamp : Component {};
struct DeskLamp : Lamp {};
// Asks for a type nobody asked for before while it is being destroyed.
struct Curious : Component {
    struct Unasked : Component {};
    Unasked* seen = nullptr;
    void OnDestroy() override { seen = world().FindObjectOfType<Unasked>(true); }
};

template <class T> T* WalkFor(const World& world, bool includeInactive) {
    for (GameObject* r : world.roots())
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

TEST(Lookups, FindObjectOfTypeAgreesWithAWalkThroughCreateDestroyEnableDisableAndMoves) {
    World world;
    world.log.SetConsole(false);
    Random pick(7);
    std::vector<Ref<GameObject>> objects;
    std::vector<Lamp*> lamps;
    auto live = [&] {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        return objects.empty() ? nullptr : objects[pick.Range(0, static_cast<int>(objects.size()))].Get();
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* some = live();
        // Few lamps at a time, so the lookups see none, one and several candidates in turn.
        switch (pick.Range(0, 11)) {
        case 0:
        case 1:
            objects.emplace_back(&world.CreateObject("O", pick.Range(0, 2) ? some : nullptr));
            break;
        case 2:
            if (lamps.clear(), world.FindObjectsOfType(lamps, true); some && lamps.size() < 2)
                pick.Range(0, 2) ? (void)some->AddComponent<Lamp>() : (void)some->AddComponent<DeskLamp>();
            break;
        case 3:
            if (some) some->SetActive(!some->activeSelf());
            break;
        case 4:
            if (some)
                for (const auto& c : some->components())
                    c->SetEnabled(!c->enabled());
            break;
        case 5:
            if (some) pick.Range(0, 3) ? world.Destroy(*some) : world.DestroyImmediate(*some);
            break;
        case 6:
        case 7:
            if (some && !some->components().empty()) world.Destroy(*some->components().front());
            break;
        case 8:
            if (GameObject* other = live(); some && other != some && !(other && other->IsDescendantOf(*some)))
                some->SetParent(other);
            break;
        default:
            world.Step(1.0f / 60);
            break;
        }
        for (bool inactive : {false, true}) {
            ASSERT_EQ(world.FindObjectOfType<Lamp>(inactive), WalkFor<Lamp>(world, inactive)) << "step " << step;
            ASSERT_EQ(world.FindObjectOfType<DeskLamp>(inactive), WalkFor<DeskLamp>(world, inactive))
                << "step " << step;
        }
    }
}

TEST(Lookups, ATypeFirstAskedForDuringATeardownNeverHoldsTheDeadComponents) {
    World world;
    world.log.SetConsole(false);
    GameObject& o = world.CreateObject("O");
    o.AddComponent<Curious::Unasked>();
    Curious& curious = o.AddComponent<Curious>();
    Ref<Curious> keep(&curious);
    GameObject& other = world.CreateObject("Other");
    Curious::Unasked& survivor = other.AddComponent<Curious::Unasked>();
    world.DestroyImmediate(o);
    EXPECT_EQ(world.FindObjectOfType<Curious::Unasked>(true), &survivor);
    EXPECT_EQ(world.ComponentsOfType<Curious::Unasked>().size(), 1u);
}

} // namespace
} // namespace platform::testing
