// The order of lifecycle callbacks, routines and delayed calls, as a table: each case builds
// a small world, runs a few frames, and compares the exact sequence of recorded lines.

#include "tests/platform/core/recorder.h"

#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::testing {
namespace {

// ---- routines used by the cases (parameters by value, no captures) ----

Routine Ticker(Recorder* r, std::string tag) {
    // Notes before it waits, so the first line is written inside StartRoutine and later ones once
    // per frame. It never ends by itself; the object or a stop call must end it.
    for (;;) {
        r->Note(tag);
        co_await NextFrame();
    }
}

// The wait follows the time scale, so at scale zero it makes no progress.
Routine AfterScaledSeconds(Recorder* r, float seconds, std::string what) {
    co_await WaitSeconds(seconds);
    r->Note(what);
}

// Counts unscaled time and so still ends while the time scale is zero.
Routine AfterRealSeconds(Recorder* r, float seconds, std::string what) {
    co_await WaitRealSeconds(seconds);
    r->Note(what);
}

// Ends without ever suspending. The co_return is what makes the function a coroutine at all.
Routine Quick(Recorder* r) {
    r->Note("quick");
    co_return;
}

Routine Slow(Recorder* r) {
    r->Note("slow begins");
    co_await NextFrame();
    r->Note("slow ends");
}

// Awaits one routine that ends at once and one that takes a frame, so the notes show at which
// point the caller resumes in both cases.
Routine Outer(Recorder* r) {
    r->Note("outer begins");
    co_await Quick(r);
    r->Note("outer after quick");
    co_await Slow(r);
    r->Note("outer ends");
}

// Notes when its coroutine frame is destroyed.
struct FrameGuard {
    // The destructor writes through this pointer, so the recorder must still exist when the frame
    // is freed.
    Recorder* r;
    const char* what;
    ~FrameGuard() { r->Note(what); }
};

Routine GuardedInner(Recorder* r) {
    FrameGuard guard{r, "inner frame freed"};
    // Far longer than any case runs, so a "resumed" line in the output would mean a freed routine
    // had gone on.
    co_await WaitSeconds(100.0f);
    r->Note("inner resumed");
}

Routine GuardedOuter(Recorder* r) {
    FrameGuard guard{r, "outer frame freed"};
    co_await GuardedInner(r);
    r->Note("outer resumed");
}

Routine HideSelf(Recorder* r) {
    co_await NextFrame();
    r->Note("hiding");
    // Ends this routine from within itself. The current step still runs up to the next co_await,
    // so "hidden" is noted and "resumed after hiding" is not.
    r->gameObject().SetActive(false);
    r->Note("hidden");
    co_await NextFrame();
    r->Note("resumed after hiding");
}

// Must not touch r after the object is gone.
Routine DestroySelfNow(Recorder* r) {
    co_await NextFrame();
    // Taken before the destroy, because r dangles afterwards while the world lives on.
    World& world = r->world();
    world.DestroyImmediate(r->gameObject());
    co_await NextFrame();
    // Goes to the world's log, since a note through r would touch the destroyed recorder.
    world.log.Info("resumed after destroying itself");
}

Routine AwaitFlag(Recorder* r) {
    co_await WaitUntil([r] { return r->flag; });
    r->Note("flag seen");
}

// Common setup of the deactivate / disable / destroy cases: a routine ticking every frame and
// a delayed call due on the third frame.
Recorder& TickerAndRing(Scene& s) {
    Recorder& a = s.Spawn("A");
    (void)a.StartRoutine(Ticker(&a, "tick"));
    // The callback holds a reference to the recorder, so the call must run or be dropped before
    // the recorder goes.
    a.Invoke("ring", 0.25f, [&a] { a.Note("ring"); });
    return a;
}

std::string Pending(const Recorder& r, const char* name) {
    return std::string(name) + (r.IsInvoking(name) ? " pending" : " not pending");
}

struct LifecycleCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; everything a case
    // needs comes from the Scene it is given.
    void (*run)(Scene&);
    std::vector<std::string> expected;
};

// Expected lines starting with a recorder's name come from that recorder; "frame N" and the bare
// words come from the scene.
const LifecycleCase CASES[] = {
    {"AnInactiveObjectAwakesOnlyWhenActivated",
     [](Scene& s) {
         GameObject& o = s.world.CreateObject("A");
         // Switched off before the recorder is added, so adding it triggers no callback.
         // Activation then runs Awake and OnEnable at once, while Start waits for the next frame.
         o.SetActive(false);
         s.Add(o, "A");
         s.Frame();
         s.Note("activate");
         o.SetActive(true);
         s.Frame();
         s.Frame();
     },
     {"frame 1", "activate", "A.Awake", "A.OnEnable", "frame 2", "A.Start", "A.Update", "frame 3", "A.Update"}},

    {"ADisabledComponentAwakesButIsNotEnabledOrStartedUntilEnabled",
     [](Scene& s) {
         // Awake and OnEnable are held back until EndBuild. Without the build block Spawn would
         // run both at once, before the component could be disabled.
         s.world.BeginBuild();
         Recorder& a = s.Spawn("A");
         a.SetEnabled(false);
         s.world.EndBuild();
         s.Frame();
         s.Note("enable");
         a.SetEnabled(true);
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "frame 1", "enable", "A.OnEnable", "frame 2", "A.Start", "A.Update", "frame 3", "A.Update"}},

    {"ComponentsDisabledBeforeTheirStartStartInCreationOrderOnceEnabled",
     [](Scene& s) {
         s.world.BeginBuild();
         Recorder& a = s.Spawn("A");
         Recorder& b = s.Spawn("B");
         a.SetEnabled(false);
         b.SetEnabled(false);
         s.world.EndBuild();
         s.Frame();
         s.Frame();
         s.Spawn("C");
         // B is enabled before A, and both after C was spawned. OnEnable follows the order of
         // these calls, but Start follows creation: A, B, C.
         b.SetEnabled(true);
         a.SetEnabled(true);
         s.Frame();
     },
     {"A.Awake", "B.Awake", "frame 1", "frame 2", "C.Awake", "C.OnEnable", "B.OnEnable", "A.OnEnable", "frame 3",
      "A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}},

    {"DisablingAStartedComponentStopsItsUpdateAndReenablingDoesNotStartItAgain",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         s.Frame();
         a.SetEnabled(false);
         s.Frame();
         // Brings OnEnable again, but the component has already started, so frame 3 holds no
         // second A.Start.
         a.SetEnabled(true);
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.OnDisable", "frame 2", "A.OnEnable", "frame 3",
      "A.Update"}},

    {"ABuiltTreeAwakesAndEnablesEveryComponentDepthFirstBeforeAnyStart",
     [](Scene& s) {
         s.world.BeginBuild();
         Recorder& root = s.Spawn("Root");
         Recorder& child = s.Spawn("Child", &root.gameObject());
         s.Spawn("Leaf", &child.gameObject());
         s.Spawn("Sibling", &root.gameObject());
         s.Note("built");
         // Releases the held callbacks: each component gets its Awake and OnEnable as a pair
         // before the next one is touched. Start and Update then run as separate passes over the
         // whole tree.
         s.world.EndBuild();
         s.Frame();
     },
     {"built", "Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "Leaf.Awake", "Leaf.OnEnable",
      "Sibling.Awake", "Sibling.OnEnable", "frame 1", "Root.Start", "Child.Start", "Leaf.Start", "Sibling.Start",
      "Root.Update", "Child.Update", "Leaf.Update", "Sibling.Update"}},

    {"AnObjectCreatedDuringUpdateAwakesAtOnceAndStartsAndUpdatesFromTheNextFrame",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         a.onUpdate = [&s](Recorder& self) {
             // The counter lets just the first update spawn B. B awakes in the middle of the
             // update pass but is not added to that pass, so its first Start and Update fall in
             // frame 2.
             if (self.updates++ == 0) s.Spawn("B");
         };
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "B.Awake", "B.OnEnable", "frame 2", "B.Start",
      "A.Update", "B.Update"}},

    {"AnObjectDestroyedDuringUpdateLetsTheFrameFinishAndGoesAtItsEnd",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         Recorder& b = s.Spawn("B");
         Recorder& c = s.Spawn("C");
         // A leaves this off, which is why no A.LateUpdate line is expected.
         b.logLate = c.logLate = true;
         // Captured by value in the callback and read again after the frame, when a plain
         // reference to B would dangle.
         Ref<Recorder> refB(&b);
         a.onUpdate = [&s, refB](Recorder& self) {
             if (self.updates++ > 0) return;
             // This only queues the destroy. B still gets its Update and LateUpdate in this frame,
             // and OnDisable and OnDestroy come after C's LateUpdate.
             s.world.Destroy(refB->gameObject());
             s.Note(refB ? "B still there" : "B gone");
         };
         s.Frame();
         s.Note(refB ? "B still there" : "B gone");
         s.Frame();
     },
     {"A.Awake",  "A.OnEnable", "B.Awake",      "B.OnEnable",   "C.Awake",     "C.OnEnable",
      "frame 1",  "A.Start",    "B.Start",      "C.Start",      "A.Update",    "B still there",
      "B.Update", "C.Update",   "B.LateUpdate", "C.LateUpdate", "B.OnDisable", "B.OnDestroy",
      "B gone",   "frame 2",    "A.Update",     "C.Update",     "C.LateUpdate"}},

    {"ADestroyedComponentGoesOnceAtTheEndOfTheFrameAndItsObjectStays",
     [](Scene& s) {
         GameObject& o = s.world.CreateObject("O");
         s.Add(o, "A");
         Recorder& b = s.Add(o, "B");
         s.Frame();
         s.world.Destroy(b);
         s.world.Destroy(b); // a second request changes nothing
         s.Frame();
         s.Note(std::to_string(o.components().size()) + " component left");
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "frame 1", "A.Start", "B.Start", "A.Update", "B.Update",
      "frame 2", "A.Update", "B.Update", "B.OnDisable", "B.OnDestroy", "1 component left", "frame 3", "A.Update"}},

    {"AComponentWaitingToBeDestroyedThatGoesEarlierWithItsObjectIsNotDestroyedAgain",
     [](Scene& s) {
         GameObject& o = s.world.CreateObject("O");
         Recorder& a = s.Add(o, "A");
         s.Frame();
         s.world.Destroy(a);
         // The recorder is still queued when its object takes it away at once. The queue must
         // notice that it is gone, so frame 2 shows no second OnDestroy.
         s.world.DestroyImmediate(o);
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "frame 2"}},

    {"DeactivatingTheObjectEndsItsRoutinesButNotItsDelayedCalls",
     [](Scene& s) {
         Recorder& a = TickerAndRing(s);
         s.Frame();
         // Ticks end here for good: activating the object again does not bring the routine back.
         // The delayed call still rings in frame 3, while the object is inactive.
         a.gameObject().SetActive(false);
         s.Frame();
         s.Frame();
         a.gameObject().SetActive(true);
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.tick", "frame 1", "A.Start", "A.Update", "A.tick", "A.OnDisable", "frame 2",
      "frame 3", "A.ring", "A.OnEnable", "frame 4", "A.Update"}},

    {"DisablingTheComponentKeepsBothItsRoutinesAndItsDelayedCalls",
     [](Scene& s) {
         Recorder& a = TickerAndRing(s);
         s.Frame();
         // Only Update stops. In frame 3 the ring comes before the tick, because delayed calls run
         // ahead of routines.
         a.SetEnabled(false);
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.tick", "frame 1", "A.Start", "A.Update", "A.tick", "A.OnDisable", "frame 2", "A.tick",
      "frame 3", "A.ring", "A.tick"}},

    {"DestroyingTheObjectEndsBothItsRoutinesAndItsDelayedCalls",
     [](Scene& s) {
         Recorder& a = TickerAndRing(s);
         s.Frame();
         // The destroy waits for the end of frame 2, so that frame still has its update and tick.
         // Frame 3, when the ring would be due, stays empty.
         s.world.Destroy(a.gameObject());
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.tick", "frame 1", "A.Start", "A.Update", "A.tick", "frame 2", "A.Update", "A.tick",
      "A.OnDisable", "A.OnDestroy", "frame 3"}},

    {"TimeScaleZeroHoldsScaledWaitsAndFixedStepsWhileRealWaitsAndUpdateGoOn",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         a.logFixed = true;
         a.onUpdate = [](Recorder& self) {
             const Time& t = self.world().time();
             self.Note("t=" + FormatFloat(t.time()) + " dt=" + FormatFloat(t.deltaTime()) +
                       " unscaled=" + FormatFloat(t.unscaledDeltaTime()));
         };
         // Frames 1 and 2 pass 0.2 s of real time but no scaled time. The real wait of 0.05 s ends
         // in frame 1, while the scaled one needs the 0.02 s of frame 3.
         s.world.SetTimeScale(0);
         (void)a.StartRoutine(AfterScaledSeconds(&a, 0.02f, "scaled wait over"));
         (void)a.StartRoutine(AfterRealSeconds(&a, 0.05f, "real wait over"));
         s.Frame(0.1f);
         s.Frame(0.1f);
         s.world.SetTimeScale(1);
         // One FixedUpdate is expected here, ahead of Update: the time spent at scale zero is not
         // caught up in extra fixed steps.
         s.Frame(0.02f);
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.t=0 dt=0 unscaled=0.1", "A.real wait over",
      "frame 2", "A.Update", "A.t=0 dt=0 unscaled=0.1", "frame 3", "A.FixedUpdate", "A.Update",
      "A.t=0.02 dt=0.02 unscaled=0.02", "A.scaled wait over"}},

    {"ANestedRoutineRunsAtOnceAndItsCallerResumesInTheSameStepItEnds",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         s.Note("start");
         (void)a.StartRoutine(Outer(&a));
         s.Note("started");
         // The slow routine ends in this frame and its caller goes on in the same step, so "outer
         // ends" does not slip to frame 2.
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "start", "A.outer begins", "A.quick", "A.outer after quick", "A.slow begins", "started",
      "frame 1", "A.Start", "A.Update", "A.slow ends", "A.outer ends", "frame 2", "A.Update"}},

    {"DeactivatingDuringANestedWaitFreesTheFramesInnermostFirst",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         (void)a.StartRoutine(GuardedOuter(&a));
         s.Frame();
         // The frames are freed before OnDisable runs, so the guards can still write through the
         // recorder.
         a.gameObject().SetActive(false);
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.inner frame freed", "A.outer frame freed",
      "A.OnDisable", "frame 2"}},

    {"StoppingOneRoutineLeavesTheOthersRunning",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         RoutineHandle one = a.StartRoutine(Ticker(&a, "one"));
         (void)a.StartRoutine(Ticker(&a, "two"));
         s.Frame();
         // Ends the routine behind this handle alone, so frame 2 ticks just "two".
         a.StopRoutine(one);
         s.Frame();
         a.StopAllRoutines();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.one", "A.two", "frame 1", "A.Start", "A.Update", "A.one", "A.two", "frame 2",
      "A.Update", "A.two", "frame 3", "A.Update"}},

    {"ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndNeverResumes",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         (void)a.StartRoutine(HideSelf(&a));
         s.Frame();
         // Counted right after the frame: the routine is already off the books although its last
         // step ran to the end.
         s.Note("running " + std::to_string(s.world.scheduler().RunningCount()));
         s.Frame();
         // Shows that the ended routine does not come back when its object is activated again.
         a.gameObject().SetActive(true);
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.hiding", "A.OnDisable", "A.hidden", "running 0",
      "frame 2", "A.OnEnable", "frame 3", "A.Update"}},

    {"ARoutineThatDestroysItsOwnObjectImmediatelyEndsSafely",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         (void)a.StartRoutine(DestroySelfNow(&a));
         s.Frame();
         // From here on the case uses only the scene and its world, because the recorder behind
         // "a" was destroyed during the frame.
         s.Note("running " + std::to_string(s.world.scheduler().RunningCount()));
         s.Frame();
         s.Note(s.world.log.Contains("resumed after destroying itself") ? "resumed" : "not resumed");
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.OnDisable", "A.OnDestroy", "running 0", "frame 2",
      "not resumed"}},

    {"ARoutineStartedDuringUpdateWaitsForALaterFrame",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         a.onUpdate = [](Recorder& self) {
             // The routine's first step runs inside Update. It is not stepped again when routines
             // run later in the same frame, so frame 1 has one tick, not two.
             if (self.updates++ == 0) (void)self.StartRoutine(Ticker(&self, "tick"));
         };
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "A.tick", "frame 2", "A.Update", "A.tick"}},

    {"WaitUntilResumesOnTheFirstFrameItsConditionHolds",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         (void)a.StartRoutine(AwaitFlag(&a));
         s.Frame();
         // Set between frames: the check in frame 1 fails and the one in frame 2 succeeds.
         a.flag = true;
         s.Frame();
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "frame 1", "A.Start", "A.Update", "frame 2", "A.Update", "A.flag seen", "frame 3",
      "A.Update"}},

    {"WaitUntilAlreadyTrueStillResumesOnALaterFrame",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         // Even with the flag set beforehand the routine suspends once, so "started" is noted
         // first and the flag is seen in frame 1.
         a.flag = true;
         (void)a.StartRoutine(AwaitFlag(&a));
         s.Note("started");
         s.Frame();
     },
     {"A.Awake", "A.OnEnable", "started", "frame 1", "A.Start", "A.Update", "A.flag seen"}},

    {"DelayedCallsRunByDueTimeThenByOrderOfScheduling",
     [](Scene& s) {
         Recorder& a = s.Spawn("A");
         for (const char* name : {"late", "early", "tie 1", "cancelled", "tie 2"}) {
             // Gives 0.3 to "late", 0.1 to "early" and 0.2 to the other three. The names are
             // turned into strings because comparing the char pointers would not compare their
             // text.
             float due = std::string(name) == "late" ? 0.3f : std::string(name) == "early" ? 0.1f : 0.2f;
             // The name is captured by value, since the loop variable changes each round; the
             // literal it points to lasts for the whole program.
             a.Invoke(name, due, [&a, name] { a.Note(name); });
         }
         a.CancelInvoke("cancelled");
         s.Note(Pending(a, "late"));
         s.Note(Pending(a, "cancelled"));
         // One long frame makes every remaining call due together, so the order comes from the due
         // times, and for the two ties from the order of scheduling.
         s.Frame(0.5f);
         s.Note(Pending(a, "late"));
     },
     {"A.Awake", "A.OnEnable", "late pending", "cancelled not pending", "frame 1", "A.Start", "A.Update", "A.early",
      "A.tie 1", "A.tie 2", "A.late", "late not pending"}},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LifecycleCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

// Comparing one text with a line per entry lets GoogleTest show a line-by-line difference instead
// of two long lists.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// Holds no state: each case builds its own Scene, so no case sees lines or objects of another.
class CallbackOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(CallbackOrder, MatchesTheExpectedSequence) {
    Scene s;
    GetParam().run(s);
    EXPECT_EQ(Join(s.lines), Join(GetParam().expected));
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lifecycle, CallbackOrder, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<LifecycleCase>& c) { return std::string(c.param.name); });

TEST(Routines, StartingOnAnInactiveObjectLogsAWarningAndRunsNothing) {
    Scene s;
    GameObject& parent = s.world.CreateObject("Parent");
    Recorder& a = s.Spawn("A", &parent);
    // Only the parent is switched off, so the refusal must look at the whole hierarchy and not
    // just at the object's own flag.
    parent.SetActive(false);
    // Removes the lines from spawning and deactivating, so that whatever remains comes from the
    // start attempt and the frame.
    s.lines.clear();

    RoutineHandle handle = a.StartRoutine(Ticker(&a, "tick"));
    s.Frame();

    EXPECT_FALSE(handle);
    EXPECT_TRUE(s.world.log.Contains(LogLevel::Warning, "routine could not be started: object \"A\" is inactive"));
    EXPECT_EQ(s.world.scheduler().RunningCount(), 0u);
    // Ticker notes before its first wait, so a lone frame line proves that not even the first step
    // ran.
    EXPECT_EQ(Join(s.lines), "frame 1\n");
}

} // namespace
} // namespace platform::testing
