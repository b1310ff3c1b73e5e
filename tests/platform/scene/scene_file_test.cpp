/*
 * Feeds scene text to the parser and, where it is accepted, to the builder, then checks the
 * problems or the live objects that come out. A refused text gives a null description and a list
 * of problems, each with a file, a JSON pointer and a message; an accepted one gives a description
 * from which objects are built in the world. The fixture's world holds the types, layer names and
 * assets that the parser consults, so they are set up before a test parses. Later tests cover
 * limits on nesting, template cycles, overrides, references and copies made at run time.
 */
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/registration.h"
#include "scene_test_types.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace platform;
using scene_test::Probe;

namespace {

// Gives each test a fresh world. Parse stops at the description, for tests about problems, while
// Load goes on to build objects and treats a problem as a test failure.
class SceneFileTest : public ::testing::Test {
protected:
    // The parser checks component types, layer names and asset fields against this world, so a
    // test that parsed before these registrations would get problems about the setup and not about
    // its own text.
    void SetUp() override {
        scene_test::RegisterSceneTestTypes(world.types);
        RegisterUiTypes(world.types);
        world.log.SetConsole(false);
        world.layers.names[0] = "Default";
        // Slot 8 is the number that the layer name "Player" must turn into when the test of field
        // kinds reads it back.
        world.layers.names[8] = "Player";
        RegisterSceneAssets(world);
    }

    // The parser lives only for this call, and the description outlives it. The file name passed
    // here is just a label that comes back in each problem; no file of that name is read.
    std::shared_ptr<SceneDescription> Parse(const std::string& text, std::vector<SceneProblem>& problems) {
        SceneParser parser(world.types, world.assets, world.layers);
        return parser.ParseSceneText(text, "test.scene.json", problems);
    }

    // Returns the root objects in file order. A problem is recorded without stopping the test, and
    // a null description gives an empty list, so callers assert the size before they index the
    // result.
    std::vector<GameObject*> Load(const std::string& text) {
        std::vector<SceneProblem> problems;
        // Stored in the fixture and not in a local, because the builder is given the address of
        // its local templates; the description stays alive until the next Load or the end of the
        // test.
        desc = Parse(text, problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
        if (!desc) return {};
        SceneBuilder builder(world);
        return builder.Build(desc->roots, nullptr, &desc->localTemplates);
    }

    World world;
    // Declared after the world, so the fixture lets go of the description before the world is
    // destroyed.
    std::shared_ptr<SceneDescription> desc;
};

// One malformed input and the first problem it must produce. The pointer has to match exactly, the
// message only in part, so wording around the quoted piece can change freely.
struct BadScene {
    const char* what;
    const char* objects; // the "objects" array, or a whole file when it starts with '{' or is not JSON
    // Empty when the text cannot be read as JSON at all, as there is then no document to point
    // into.
    const char* pointer;
    const char* message; // a part of the message
};

// Rows that start with '[' are placed in a scene that also defines a template "Box", which is why
// some of them can use it undeclared; their pointers still count from the whole file and begin
// with "/objects". The integer rows sit one step outside the range of a 32-bit int: 2147483648 is
// its maximum plus one and -2147483649 its minimum minus one. The layer 4294967296 is 2 to the
// power 32, which would become layer 0 if it were narrowed to 32 bits before the range check.
const BadScene BAD_SCENES[] = {
    {"unknown object key", R"([{"name": "A", "colour": 1}])", "/objects/0/colour", "unknown key"},
    {"comment that is not text", R"([{"name": "A", "comment": 3}])", "/objects/0/comment", "expected a string"},
    {"component comment that is not text", R"([{"name": "A", "components": [{"type": "Probe", "comment": []}]}])",
     "/objects/0/components/0/comment", "expected a string"},
    {"missing name", R"([{"position": [0, 0, 0]}])", "/objects/0", "missing \"name\""},
    {"name with a slash", R"([{"name": "A/B"}])", "/objects/0/name", "cannot contain"},
    {"duplicate sibling", R"([{"name": "A"}, {"name": "A"}])", "/objects/1/name", "duplicate sibling name"},
    {"duplicate child", R"([{"name": "A", "children": [{"name": "C"}, {"name": "D"}, {"name": "C"}]}])",
     "/objects/0/children/2/name", "duplicate sibling name"},
    {"unknown component type", R"([{"name": "A", "components": [{"type": "Nope"}]}])", "/objects/0/components/0/type",
     "unknown component type \"Nope\""},
    {"unknown field", R"([{"name": "A", "components": [{"type": "Probe", "nosuch": 1}]}])",
     "/objects/0/components/0/nosuch", "unknown field \"nosuch\""},
    {"wrong value type", R"([{"name": "A", "components": [{"type": "Probe", "number": "five"}]}])",
     "/objects/0/components/0/number", "expected an integer"},
    {"wrong list element", R"([{"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]}])",
     "/objects/0/components/0/numbers/1", "expected an integer"},
    {"unknown enumeration name", R"([{"name": "A", "components": [{"type": "Probe", "mood": "Sleepy"}]}])",
     "/objects/0/components/0/mood", "unknown value \"Sleepy\""},
    {"record with an unknown field",
     R"([{"name": "A", "components": [{"type": "Probe", "entries": [{"label": "a"}, {"bogus": 1}]}]}])",
     "/objects/0/components/0/entries/1/bogus", "unknown field"},
    {"dangling object reference", R"([{"name": "A", "components": [{"type": "Probe", "target": "/Nope"}]}])",
     "/objects/0/components/0/target", "unresolved reference"},
    {"dangling reference in a list",
     R"([{"name": "A", "components": [{"type": "Probe", "points": ["/A", "./Missing"]}]}])",
     "/objects/0/components/0/points/1", "unresolved reference"},
    {"component reference to an object without it",
     R"([{"name": "A", "components": [{"type": "Probe", "partner": "/B#Probe"}]}, {"name": "B"}])",
     "/objects/0/components/0/partner", "no Probe"},
    {"unknown template", R"([{"name": "A", "template": "Nope"}])", "/objects/0/template", "unknown template"},
    {"unknown layer", R"([{"name": "A", "layer": "Ceiling"}])", "/objects/0/layer", "unknown layer"},
    {"layer out of range", R"([{"name": "A", "layer": 40}])", "/objects/0/layer", "0..31"},
    {"short position", R"([{"name": "A", "position": [1, 2]}])", "/objects/0/position", "3 numbers"},
    {"bad rotation element", R"([{"name": "A", "rotation": [0, "y", 0]}])", "/objects/0/rotation/1",
     "expected a number"},
    {"unknown key of a child", R"([{"name": "A", "children": [{"name": "C", "oops": true}]}])",
     "/objects/0/children/0/oops", "unknown key"},
    {"event with an unknown operation",
     R"([{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A#Probe", "method": "Nope"}]}]}])",
     "/objects/0/components/0/onPoke/0/method", "unknown operation \"Nope\""},
    {"event argument for an operation without one",
     R"([{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A#Probe", "method": "Poke", "arg": 1}]}]}])",
     "/objects/0/components/0/onPoke/0/arg", "takes no argument"},
    {"event argument of the wrong type",
     R"([{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A#Probe", "method": "Add", "arg": "x"}]}]}])",
     "/objects/0/components/0/onPoke/0/arg", "expected an integer"},
    {"event target without a type",
     R"([{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "/A", "method": "Poke"}]}]}])",
     "/objects/0/components/0/onPoke/0/target", "path#Type"},
    {"set on a missing child", R"([{"name": "A", "template": "Box", "set": {"Lid#Probe": {"number": 1}}}])",
     "/objects/0/set/Lid#Probe", "no object \"Lid\""},
    {"set of an unknown field", R"([{"name": "A", "template": "Box", "set": {"#Probe": {"nosuch": 1}}}])",
     "/objects/0/set/#Probe/nosuch", "unknown field"},
    {"set of a wrong value", R"([{"name": "A", "template": "Box", "set": {"#Probe": {"number": true}}}])",
     "/objects/0/set/#Probe/number", "expected an integer"},
    {"not JSON", "{ \"name\": ", "", "invalid JSON"},
    {"unknown scene key", R"({"name": "S", "objects": [], "lights": []})", "/lights", "unknown key"},
    {"objects not an array", R"({"name": "S", "objects": {}})", "/objects", "expected an array"},
    {"bad navigation value", R"({"name": "S", "navigation": {"agentRadius": "wide"}, "objects": []})",
     "/navigation/agentRadius", "expected a number"},
    // Hostile values: each must be refused where it enters, never wrap, overflow or crash.
    {"number out of double range", R"({"name": "S", "objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "",
     "out of range"},
    {"integer past int", R"([{"name": "A", "components": [{"type": "Probe", "number": 2147483648}]}])",
     "/objects/0/components/0/number", "integer out of range"},
    {"integer below int", R"([{"name": "A", "components": [{"type": "Probe", "number": -2147483649}]}])",
     "/objects/0/components/0/number", "integer out of range"},
    {"float past float", R"([{"name": "A", "components": [{"type": "Probe", "speed": 1e39}]}])",
     "/objects/0/components/0/speed", "finite number"},
    {"vector element past float", R"([{"name": "A", "components": [{"type": "Probe", "offset": [0, 1e308, 0]}]}])",
     "/objects/0/components/0/offset/1", "finite number"},
    {"position out of the world", R"([{"name": "A", "position": [1e39, 1, 0]}])", "/objects/0/position/0", "within"},
    {"name of one dot", R"([{"name": "."}])", "/objects/0/name", "not a name"},
    {"name of two dots", R"([{"name": "A", "children": [{"name": ".."}]}])", "/objects/0/children/0/name",
     "not a name"},
    {"name with a hash", R"([{"name": "a#b"}])", "/objects/0/name", "cannot contain \"#\""},
    {"layer of -1", R"([{"name": "A", "layer": -1}])", "/objects/0/layer", "0..31"},
    {"layer that wraps to 0", R"([{"name": "A", "layer": 4294967296}])", "/objects/0/layer", "0..31"},
    {"environment of the wrong type", R"({"name": "S", "environment": {"ambient": "dark"}, "objects": []})",
     "/environment/ambient", "colour"},
    {"environment colour out of range", R"({"name": "S", "environment": {"fog": {"color": [0, 2, 0]}}, "objects": []})",
     "/environment/fog/color", "colour"},
    {"unknown environment key", R"({"name": "S", "environment": {"sky": 1}, "objects": []})", "/environment/sky",
     "unknown key"},
    {"negative fog density", R"({"name": "S", "environment": {"fog": {"density": -1}}, "objects": []})",
     "/environment/fog/density", "0..10"},
    {"cell size that overflows the baker", R"({"name": "S", "navigation": {"cellSize": 1e-30}, "objects": []})",
     "/navigation/cellSize", "expected a number in"},
    {"agent radius too small to bake", R"({"name": "S", "navigation": {"agentRadius": 0.005}, "objects": []})",
     "/navigation/agentRadius", "expected a number in"},
    {"template that contains itself",
     R"({"name": "S", "templates": {"Loop": {"children": [{"name": "In", "template": "Loop"}]}}, "objects": []})",
     "/templates/Loop/children/0/template", "contains itself"},
    {"templates that contain each other",
     R"({"name": "S", "templates": {"A": {"template": "B"}, "B": {"template": "A"}}, "objects": []})",
     "/templates/B/template", "contains itself"},
};

// Walks the table and compares just the first problem of each row, so a row may cause further ones
// without failing. The row's description is added to the failure texts, since one test covers the
// whole table.
TEST_F(SceneFileTest, EachMalformedSceneIsReportedAtItsJsonPointer) {
    for (const auto& c : BAD_SCENES) {
        std::string text = c.objects;
        // A text that starts with '{' matches neither branch and is also passed unchanged, even
        // when it is broken, like the row that ends after "name". A '[' text is wrapped into a
        // complete scene.
        if (text.empty() || (text[0] != '{' && text[0] != '['))
            ; // not JSON at all: passed as is
        else if (text[0] == '[')
            text =
                R"({"name": "S", "templates": {"Box": {"components": [{"type": "Probe"}]}}, "objects": )" + text + "}";
        std::vector<SceneProblem> problems;
        auto d = Parse(text, problems);
        EXPECT_EQ(d, nullptr) << c.what;
        // Fatal, because front() on an empty list is undefined. A row that reports nothing
        // therefore ends the loop and leaves the later rows unchecked.
        ASSERT_FALSE(problems.empty()) << c.what;
        const SceneProblem& p = problems.front();
        EXPECT_EQ(p.file, "test.scene.json") << c.what;
        EXPECT_EQ(p.pointer, c.pointer) << c.what << ": " << p.ToString();
        EXPECT_NE(p.message.find(c.message), std::string::npos) << c.what << ": " << p.ToString();
        // Checks the printed form against its three parts. With an empty pointer both separators
        // stay, so the text begins "test.scene.json: : ".
        EXPECT_EQ(p.ToString(), "test.scene.json: " + p.pointer + ": " + p.message);
    }
}

// JSON nested 100,000 deep in each place a file can nest it: refused at the pointer where it
// passes the limit, without recursion (the ASan build would overflow its stack otherwise).
TEST_F(SceneFileTest, DeepNestingIsRefusedAtItsPointer) {
    const int DEEP = 100000;
    // Repeats the opening text DEEP times, adds the inner text and closes as many times. With a
    // depth of 3, "[", "]" and "1" would give "[[[1]]]".
    auto nested = [&](const std::string& open, const std::string& close, const std::string& inner) {
        std::string text;
        // Reserves the exact final length, since the strings are large: the "children" case adds
        // 27 + 2 characters per level, about 2.9 million in all. The cast makes the product a
        // size_t and not an int.
        text.reserve(static_cast<std::size_t>(DEEP) * (open.size() + close.size()) + inner.size());
        for (int i = 0; i < DEEP; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < DEEP; ++i)
            text += close;
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        // Just the start of the expected pointer, so the test does not depend on the exact depth
        // at which the limit is set.
        const char* pointerStart;
    };
    // Each case puts the nesting under a different key, as objects, environment, navigation,
    // component fields and "set" could each be read by code of their own.
    const Case cases[] = {
        {"children", R"({"name": "S", "objects": [)" + nested(R"({"name": "A", "children": [)", "]}", "") + "]}",
         "/objects/0/children/0/children/0"},
        {"environment", R"({"name": "S", "environment": {"fog": )" + nested("[", "]", "1") + "}, \"objects\": []}",
         "/environment/fog/0/0/0"},
        {"navigation",
         R"({"name": "S", "navigation": {"agentRadius": )" + nested("[", "]", "1") + "}, \"objects\": []}",
         "/navigation/agentRadius/0/0"},
        {"component field",
         R"({"name": "S", "objects": [{"name": "A", "components": [{"type": "Probe", "entries": )" +
             nested(R"({"label": )", "}", "1") + "}]}]}",
         "/objects/0/components/0/entries/label/label"},
        {"set", R"({"name": "S", "objects": [{"name": "A", "set": )" + nested(R"({"x": )", "}", "1") + "}]}",
         "/objects/0/set/x/x/x"},
    };
    for (const Case& c : cases) {
        std::vector<SceneProblem> problems;
        EXPECT_EQ(Parse(c.text, problems), nullptr) << c.what;
        // Exactly one problem shows that reading gives up at the limit and does not add a report
        // for each deeper level.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The pointer grows with the depth, so the failure text shows just its first 80
        // characters.
        EXPECT_EQ(problems[0].pointer.rfind(c.pointerStart, 0), 0u)
            << c.what << ": " << problems[0].pointer.substr(0, 80);
        EXPECT_NE(problems[0].message.find("nested deeper than"), std::string::npos) << c.what;
    }
    // Objects nested past the object limit, within the JSON limit, are refused as well.
    std::vector<SceneProblem> problems;
    // Each object adds two JSON levels, its own braces and its "children" array. The JSON limit
    // must therefore stay above twice MAX_OBJECT_DEPTH plus a small margin, or the other nesting
    // message would be reported here first.
    const std::string objects = [] {
        std::string open, close;
        for (int i = 0; i < MAX_OBJECT_DEPTH + 5; ++i) {
            open += R"({"name": "A", "children": [)";
            close += "]}";
        }
        return open + close;
    }();
    EXPECT_EQ(Parse(R"({"name": "S", "objects": [)" + objects + "]}", problems), nullptr);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].message.find("objects nested deeper than"), std::string::npos) << problems[0].ToString();
}

// Template files that name each other, or themselves through a field: the cycle is an error
// of the file that closes it, not an endless recursion through the asset catalog.
TEST_F(SceneFileTest, TemplateCyclesAcrossFilesAreErrors) {
    test_support::TempDir temp("cycles");
    const std::filesystem::path& root = temp.Path();
    std::filesystem::create_directories(root / "templates");
    // The temporary stream is destroyed at the end of the statement, which closes the file, so its
    // text is on disk before a scene refers to it.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / "templates" / (name + ".template.json")) << text;
    };
    // A and B form a cycle through child objects: a scene that uses A needs B, which needs A again
    // while A is still being read.
    write("A", R"({"children": [{"name": "B", "template": "B"}]})");
    write("B", R"({"children": [{"name": "A", "template": "A"}]})");
    // The same kind of cycle with a single file, closed by a field value and not by a child
    // object.
    write("SelfBomb", R"({"components": [{"type": "Probe", "spawn": "template:SelfBomb"}]})");
    write("Fine", R"({"components": [{"type": "Probe", "spawn": "template:SelfBombless"}]})");
    // Template names are looked up below this folder, so the root is set before the first parse.
    world.assets.SetRoot(root);

    struct Case {
        const char* objects;
        const char* message;
    };
    // The third case enters the A and B cycle from a component field, at B. The last one spells a
    // path that leads to an existing file, yet it must be refused for its form, before any cycle
    // can be noticed.
    const Case cases[] = {
        {R"([{"name": "X", "template": "A"}])", "refers to itself"},
        {R"([{"name": "X", "template": "SelfBomb"}])", "refers to itself"},
        {R"([{"name": "X", "components": [{"type": "Probe", "spawn": "template:B"}]}])", "refers to itself"},
        {R"([{"name": "X", "template": "../templates/A"}])", "invalid asset name"},
    };
    for (const Case& c : cases) {
        std::vector<SceneProblem> problems;
        EXPECT_EQ(Parse(std::string(R"({"name": "S", "objects": )") + c.objects + "}", problems), nullptr) << c.objects;
        ASSERT_FALSE(problems.empty()) << c.objects;
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].ToString();
    }
}

// Outer names Inner before Inner is defined, so templates cannot be resolved in one pass in file
// order. Inner also refers back to Outer, but through a field and not as a child, so expanding
// Thing ends at Core and the loop is legal here. Between template files, the same kind of field
// loop is an error.
TEST_F(SceneFileTest, ASceneMayUseItsOwnTemplatesInAnyOrder) {
    auto roots = Load(R"({"name": "S", "templates": {
        "Outer": {"children": [{"name": "Core", "template": "Inner"}]},
        "Inner": {"components": [{"type": "Probe", "number": 7, "spawn": "template:Outer"}]}},
      "objects": [{"name": "Thing", "template": "Outer"}]})");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* core = roots[0]->FindChild("Core");
    ASSERT_NE(core, nullptr);
    ASSERT_NE(core->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(core->GetComponent<Probe>()->number, 7);
}

// The valid sibling "Good" does not rescue the file: one bad component makes the whole description
// null, so there is nothing a builder could create half of.
TEST_F(SceneFileTest, ASceneWithAnyProblemCreatesNothing) {
    std::vector<SceneProblem> problems;
    auto d = Parse(R"({"name": "S", "objects": [{"name": "Good"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})",
                   problems);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

// The parser goes on after a problem, and problems arrive in file order. An unknown key in the
// first object must not hide the bad layer in the second.
TEST_F(SceneFileTest, EveryProblemOfAFileIsListed) {
    std::vector<SceneProblem> problems;
    (void)Parse(R"({"name": "S", "objects": [{"name": "A", "colour": 1}, {"name": "B", "layer": "Ceiling"}]})",
                problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].pointer, "/objects/0/colour");
    EXPECT_EQ(problems[1].pointer, "/objects/1/layer");
}

// Object A refers to B, which comes later in the file, and B refers back to A, so references can
// be resolved only once both exist. The values noted by Awake show that this has happened before
// the first callback.
TEST_F(SceneFileTest, FieldsOfEveryKindAreSetBeforeAnyCallback) {
    auto roots = Load(R"({"name": "S", "objects": [
        {"name": "A", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "comment": "a note for the level's authors, ignored by the game",
         "components": [{"type": "Probe", "comment": "why these values", "number": 7, "speed": 2.5, "flag": true, "label": "hi",
                         "offset": [1, 0, -1], "tint": [1, 0, 0], "mood": "Chase", "numbers": [1, 2, 3],
                         "entries": [{"label": "x", "count": 2}], "target": "./Child",
                         "partner": "/B#Probe", "points": ["/B", "/A/Child"],
                         "onPoke": [{"target": "/B#Probe", "method": "Add", "arg": 5}]}],
         "children": [{"name": "Child", "active": false}]},
        {"name": "B", "components": [{"type": "Probe", "mood": 1, "partner": "/A"}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* a = roots[0]->GetComponent<Probe>();
    auto* b = roots[1]->GetComponent<Probe>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->number, 7);
    EXPECT_EQ(a->numberAtAwake, 7);
    // True only if the reference to B was already resolved when Awake ran on A, not merely by the
    // time of this check.
    EXPECT_TRUE(a->partnerAtAwake);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->label, "hi");
    EXPECT_EQ(a->offset, Vec3(1, 0, -1));
    // The scene gives three numbers for the colour, and the missing alpha becomes 1.
    EXPECT_EQ(a->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->mood, scene_test::Mood::Chase);
    // B gives the mood as the number 1, which counts from zero and so means the second name.
    EXPECT_EQ(b->mood, scene_test::Mood::Alert);
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(a->entries.size(), 1u);
    EXPECT_EQ(a->entries[0].count, 2);
    EXPECT_EQ(a->target.Get(), world.Find("/A/Child"));
    EXPECT_FALSE(world.Find("/A/Child")->activeSelf());
    EXPECT_EQ(a->partner.Get(), b);
    // B writes "/A" without "#Probe"; the type of the field is enough to find the component on
    // that object.
    EXPECT_EQ(b->partner.Get(), a);
    ASSERT_EQ(a->points.size(), 2u);
    EXPECT_EQ(a->points[1].Get(), world.Find("/A/Child"));
    EXPECT_EQ(roots[0]->tag(), "Player");
    EXPECT_EQ(roots[0]->layer(), 8);
    // Rotation is written in degrees: 90 about the y axis turns the forward direction onto +x.
    EXPECT_NEAR(roots[0]->transform().forward().x, 1.0f, 1e-5f);
    a->onPoke.Invoke();
    // The event carries its argument from the scene, so invoking it without one adds 5 to a sum
    // that started at 0.
    EXPECT_EQ(b->lastAdd, 5);
}

// A key under "set" is a child path and a component type joined by '#', and an empty path means
// the root of the template. Both spellings of the template name, with and without the "template:"
// prefix, must lead to the same template.
TEST_F(SceneFileTest, TemplatesAreExpandedAndOverriddenBySet) {
    auto roots = Load(R"({"name": "S",
        "templates": {"Crate": {"components": [{"type": "Probe", "number": 1}],
                                "children": [{"name": "Lid", "components": [{"type": "Probe", "label": "lid"}]}]}},
        "objects": [
          {"name": "One", "template": "Crate", "position": [2, 0, 0]},
          {"name": "Two", "template": "template:Crate", "set": {"#Probe": {"number": 9}, "Lid#Probe": {"label": "open"}}}
        ]})");
    ASSERT_EQ(roots.size(), 2u);
    // One comes from the same template without overrides and must keep 1, which shows that "set"
    // on Two changes that instance and not the shared template.
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->number, 1);
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->number, 9);
    EXPECT_EQ(world.Find("/One/Lid")->GetComponent<Probe>()->label, "lid");
    EXPECT_EQ(world.Find("/Two/Lid")->GetComponent<Probe>()->label, "open");
    EXPECT_FLOAT_EQ(roots[0]->transform().position().x, 2.0f);
}

// Label names no component, so its RectTransform can come only from its place under the canvas.
// World is the counterexample outside it.
TEST_F(SceneFileTest, ObjectsUnderACanvasGetARectTransform) {
    auto roots = Load(R"({"name": "S", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Label"}]},
        {"name": "World"}]})");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(world.Find("/Canvas/Label")->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(world.Find("/World")->GetComponent<RectTransform>(), nullptr);
}

// Copies one template twice under the same parent, so the second copy must get a name of its own,
// and each copy must refer to its own child.
TEST_F(SceneFileTest, TemplateCopiesAtRunTimeGetUniquePathsAndKeepTheirInnerReferences) {
    Load(R"({"name": "S", "objects": [{"name": "Holder"}]})");
    auto tmpl = std::make_shared<Template>();
    std::vector<SceneProblem> problems;
    auto d = Parse(R"({"name": "T", "templates": {"Tin": {"components": [{"type": "Probe", "target": "./Cap"}],
                       "children": [{"name": "Cap"}]}}, "objects": []})",
                   problems);
    ASSERT_TRUE(d);
    // A reference into the description, so d has to stay in scope for as long as tin is used.
    const Template& tin = *d->localTemplates[0];
    GameObject* holder = world.Find("/Holder");
    GameObject* a = Instantiate(world, tin, holder, Vec3{1, 0, 0});
    GameObject* b = Instantiate(world, tin, holder);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Path(), "/Holder/Tin");
    EXPECT_EQ(b->Path(), "/Holder/Tin~2");
    EXPECT_EQ(world.Find("/Holder/Tin~2"), b);
    // Compared with the child of b itself: a reference shared between copies would lead to the Cap
    // under a.
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), b->FindChild("Cap"));
    EXPECT_FLOAT_EQ(a->transform().position().x, 1.0f);
}

} // namespace
