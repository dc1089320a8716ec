/*
 * Feeds clip and controller texts to the parsers and checks both outcomes: a faulty text gives an
 * exact error and a null result, a sound one gives the values it was written with. The faulty
 * texts sit in tables, many of them pieced together from shared openings so that a case shows
 * little besides its fault. The last tests go through real files: a fixture writes a small valid
 * folder, some tests add one file to it, and the library then loads or fails as a whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimTestScene.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

// One row of a table: `name` labels the failure output, `text` is the content to parse and `error`
// is the whole message expected, compared for equality. A change of wording in a parser therefore
// breaks the row.
struct BrokenCase {
  const char* name;
  std::string text;
  std::string error;
};

// Left open after a comma, so a case must add at least one more field and the closing brace. It
// fixes the length at 1, which is why the cases below expect times to lie between 0 and 1.
const std::string kClipHead = R"({"version": 1, "skeleton": "Test", "length": 1, )";
const std::string kArmKeys = R"("rotation": [[0, [0, 0, 0]]])";

// "f" is the source name handed to the parser, and indexes count from 0, so
// `tracks[0].rotation[1]` is the second key of the first track. The misspelt field case also lacks
// a length, yet expects the unknown field to be reported, which pins the order of those two
// checks.
TEST(AnimationContent, BrokenClipsAreRefusedWithThePlaceAndTheFault) {
  const BrokenCase cases[] = {
      {"no version", R"({"length": 1})", "f: $: missing \"version\""},
      {"future version", R"({"version": 2, "length": 1})", "f: version: must be between 1 and 1"},
      {"misspelt field", R"({"version": 1, "lenght": 1})", "f: $: unknown field \"lenght\""},
      {"no length", R"({"version": 1})", "f: $: missing \"length\""},
      {"zero length", R"({"version": 1, "length": 0})", "f: length: must be between 0.001 and 3600"},
      {"unknown skeleton", R"({"version": 1, "skeleton": "Horse", "length": 1})",
       "f: skeleton: unknown skeleton \"Horse\""},
      {"unknown bone", kClipHead + R"("tracks": [{"bone": "Tail", )" + kArmKeys + "}]}",
       "f: tracks[0].bone: no bone \"Tail\" in the skeleton \"Test\""},
      {"key times standing still",
       kClipHead + R"("tracks": [{"bone": "Arm", "rotation": [[0.5, [0, 0, 0]], [0.5, [9, 0, 0]]]}]})",
       "f: tracks[0].rotation[1]: key times must increase (0.5 after 0.5)"},
      {"key times going back",
       kClipHead + R"("tracks": [{"bone": "Arm", "position": [[0.5, [0, 0, 0]], [0.25, [0, 1, 0]]]}]})",
       "f: tracks[0].position[1]: key times must increase (0.25 after 0.5)"},
      {"key past the end", kClipHead + R"("tracks": [{"bone": "Arm", "scale": [[1.5, [1, 1, 1]]]}]})",
       "f: tracks[0].scale[0][0]: must be between 0 and 1"},
      {"key without a value", kClipHead + R"("tracks": [{"bone": "Arm", "rotation": [[0]]}]})",
       "f: tracks[0].rotation[0]: must hold 2 items"},
      {"track without keys", kClipHead + R"("tracks": [{"bone": "Arm"}]})",
       "f: tracks[0]: a track needs \"position\", \"rotation\" or \"scale\" keys"},
      {"track for a bone and itself", kClipHead + R"("tracks": [{"bone": "Arm", "self": true, )" + kArmKeys + "}]}",
       "f: tracks[0]: a track names a \"bone\" or is for the object itself (\"self\": true)"},
      {"two tracks for one bone",
       kClipHead + R"("tracks": [{"bone": "Arm", )" + kArmKeys + R"(}, {"bone": "Arm", )" + kArmKeys + "}]}",
       "f: tracks[1]: a second track for \"Arm\""},
      {"unknown operation", kClipHead + R"("events": [{"time": 0.5, "operation": "Explode"}]})",
       "f: events[0].operation: unknown operation \"Explode\""},
      {"operation missing its text", kClipHead + R"("events": [{"time": 0.5, "operation": "Say"}]})",
       "f: events[0]: \"Say\" needs a text \"argument\""},
      {"operation given text it does not take",
       kClipHead + R"("events": [{"time": 0.5, "operation": "Mark", "argument": "x"}]})",
       "f: events[0].argument: \"Mark\" takes no argument"},
      {"event past the end", kClipHead + R"("events": [{"time": 2, "operation": "Mark"}]})",
       "f: events[0].time: must be between 0 and 1"},
      {"curve keys standing still", kClipHead + R"("curves": [{"name": "Step", "keys": [[0, 1], [0, 2]]}]})",
       "f: curves[0].keys[1]: key times must increase (0 after 0)"},
  };
  for (const BrokenCase& c : cases) {
    const AnimationClipLoad load = ParseAnimationClip(c.text, "f", "X", TestRules());
    EXPECT_EQ(load.Error, c.error) << c.name;
    EXPECT_EQ(load.Clip, nullptr) << c.name;
  }
  // Text cut off midway is reported by byte position rather than by field. `rfind` with position 0
  // can match only at the start, so this tests the prefix and leaves the rest of the message free.
  EXPECT_EQ(ParseAnimationClip("{\"version\": 1,", "f", "X", TestRules()).Error.rfind("f: byte ", 0), 0u);
}

TEST(AnimationContent, AWellFormedClipReadsAsWritten) {
  const AnimationClipLoad load = ParseAnimationClip(
      kClipHead + R"("loop": true, "groundSpeed": 7,
        "tracks": [{"bone": "Arm", "rotation": [[0, [90, 0, 0]], [1, [0, 0, 0]]]},
                   {"self": true, "position": [[0, [0, 1, 0]]]}],
        "curves": [{"name": "Step", "keys": [[0, 1], [0.5, 0]]}],
        "events": [{"time": 0.75, "operation": "Mark"}, {"time": 0.25, "operation": "Say", "argument": "hi"}]})",
      "f", "Swing", TestRules());
  ASSERT_TRUE(load.Ok()) << load.Error;
  const AnimationClip& clip = *load.Clip;
  EXPECT_EQ(clip.Name, "Swing");
  EXPECT_TRUE(clip.Loop);
  EXPECT_FLOAT_EQ(clip.GroundSpeed, 7.0f);
  ASSERT_EQ(clip.Tracks.size(), 2u);
  EXPECT_EQ(clip.Tracks[1].Bone, "");  // the object itself
  EXPECT_EQ(clip.Tracks[0].Rotation[0].Value, Quaternion::Euler(90, 0, 0));
  // Keys of 1 at time 0 and 0 at time 0.5 give 0.5 at 0.25, halfway between them, so the curve is
  // interpolated rather than stepped.
  EXPECT_FLOAT_EQ(SampleKeys(clip.FindCurve("Step")->Keys, 0.25f), 0.5f);
  ASSERT_EQ(clip.Events.size(), 2u);  // in time order
  EXPECT_EQ(clip.Events[0].Argument, "hi");
  EXPECT_EQ(clip.Events[1].Operation, "Mark");
  EXPECT_FALSE(clip.Events[1].HasArgument);
}

TEST(AnimationContent, BrokenControllersAreRefusedWithThePlaceAndTheFault) {
  // "Low" loops, "Once" does not and "Plain" names no skeleton; the exit time and skeleton cases
  // depend on those differences. The set has to outlive the parsing below because LookupIn
  // captures it by reference.
  const ClipSet clips{{"Low", ClipFrom(kClipHead + R"("loop": true})", "Low")},
                      {"Once", ClipFrom(kClipHead + "\"loop\": false}", "Once")},
                      {"Plain", ClipFrom(R"({"version": 1, "length": 1})", "Plain")}};
  // `head` and `states` each end with a comma, so a case must append a further field and the
  // closing brace. The two parameter cases that use neither leave out the states altogether and
  // still expect the parameter's own fault.
  const std::string head = R"({"version": 1, "skeleton": "Test",
    "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Go", "type": "trigger"}], )";
  const std::string states = R"("states": [{"name": "Idle", "clip": "Low"}, {"name": "Wave", "clip": "Once"}], )";
  auto with = [&](const std::string& transition) { return head + states + "\"transitions\": [" + transition + "]}"; };
  const BrokenCase cases[] = {
      {"no states", head + R"("states": []})", "f: states: must hold 1 to 1000 items"},
      {"unknown clip", head + R"("states": [{"name": "Idle", "clip": "Jog"}]})",
       "f: states[0].clip: no clip \"Jog\" in the animation folder"},
      {"clip of another skeleton", head + R"("states": [{"name": "Idle", "clip": "Plain"}]})",
       "f: states[0].clip: the clip \"Plain\" is for the skeleton none, the controller for \"Test\""},
      {"two states of a name", head + R"("states": [{"name": "Idle", "clip": "Low"}, {"name": "Idle", "clip": "Low"}]})",
       "f: states[1].name: a second state named \"Idle\""},
      {"a state called AnyState", head + R"("states": [{"name": "AnyState", "clip": "Low"}]})",
       "f: states[0].name: a state cannot be named \"AnyState\""},
      {"unknown default state", head + states + R"("defaultState": "Run"})", "f: defaultState: no state \"Run\""},
      {"unknown parameter type", R"({"version": 1, "parameters": [{"name": "Speed", "type": "float"}]})",
       "f: parameters[0].type: unknown parameter type \"float\" (bool or trigger)"},
      {"a trigger with a default", R"({"version": 1, "parameters": [{"name": "Go", "type": "trigger", "default": true}]})",
       "f: parameters[0].default: a trigger has no default"},
      {"to an unknown state", with(R"({"from": "Idle", "to": "Run", "exitTime": 1})"),
       "f: transitions[0].to: no state \"Run\""},
      {"from an unknown state", with(R"({"from": "Run", "to": "Idle", "exitTime": 1})"),
       "f: transitions[0].from: no state \"Run\""},
      {"unknown parameter", with(R"({"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Fast", "is": true}]})"),
       "f: transitions[0].conditions[0].parameter: no parameter \"Fast\""},
      {"bool without a value", with(R"({"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Walking"}]})"),
       "f: transitions[0].conditions[0]: the bool \"Walking\" needs \"is\": true or false"},
      {"trigger with a value", with(R"({"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Go", "is": true}]})"),
       "f: transitions[0].conditions[0].is: the trigger \"Go\" takes no \"is\""},
      {"a transition that always fires", with(R"({"from": "Idle", "to": "Wave"})"),
       "f: transitions[0]: a transition needs conditions or an exit time"},
      {"exit time from any state", with(R"({"from": "AnyState", "to": "Wave", "exitTime": 0.5})"),
       "f: transitions[0].exitTime: a transition from AnyState has no exit time"},
      {"exit time past a clip's end", with(R"({"from": "Wave", "to": "Idle", "exitTime": 1.5})"),
       "f: transitions[0].exitTime: the clip \"Once\" does not loop, so an exit time past 1 is never reached"},
      {"self-restart on a plain transition",
       with(R"({"from": "Idle", "to": "Wave", "exitTime": 1, "canTransitionToSelf": false})"),
       "f: transitions[0].canTransitionToSelf: only a transition from AnyState takes \"canTransitionToSelf\""},
  };
  for (const BrokenCase& c : cases) {
    const AnimatorControllerLoad load = ParseAnimatorController(c.text, "f", "X", LookupIn(clips), TestRules());
    EXPECT_EQ(load.Error, c.error) << c.name;
    EXPECT_EQ(load.Controller, nullptr) << c.name;
  }
}

// Gives a test its own folder holding one valid clip, one valid controller and a text file. That
// content loads without error, so in the failing tests the fault comes from the single file the
// test adds.
class AnimationFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name keeps the tests' folders apart. The last part must be "anim",
    // because the library's messages start with the folder's name, as in "anim/Walk.json".
    folder = std::filesystem::path(testing::TempDir()) /
             ("anim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) / "anim";
    // An earlier run may have left files here, and a leftover broken one would fail the whole
    // load.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Write("Swing.clip.json", SwingClip(0, 60, true));
    Write("Arm.controller.json",
          R"({"version": 1, "skeleton": "Test", "states": [{"name": "Swing", "clip": "Swing"}]})");
    Write("notes.txt", "not content");
  }
  // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
  // the file closed before a test loads the folder. An existing file of that name is overwritten.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::filesystem::path folder;
};

TEST_F(AnimationFolder, ReadsEveryClipAndControllerOfTheFolder) {
  const AnimationLibraryLoad load = AnimationLibrary::LoadDirectory(folder, TestRules());
  ASSERT_TRUE(load.Ok()) << load.Error;
  // A clip's name is its file name without ".clip.json", and the exact list also shows that
  // notes.txt was passed over without an error.
  EXPECT_EQ(load.Library->ClipNames(), std::vector<std::string>{"Swing"});
  const auto controller = load.Library->FindController("Arm");
  ASSERT_NE(controller, nullptr);
  // Compares pointers: the state must hold the very clip the library hands out, not a second copy.
  EXPECT_EQ(controller->States[0].Clip, load.Library->FindClip("Swing"));
}

TEST_F(AnimationFolder, OneBrokenFileFailsTheWholeFolderWithOneLine) {
  Write("Wave.clip.json", R"({"version": 1, "skeleton": "Test", "length": 1,
    "tracks": [{"bone": "Arm", "rotation": [[0.5, [0, 0, 0]], [0.2, [1, 0, 0]]]}]})");
  LogCapture log;
  const AnimationLibraryLoad load = AnimationLibrary::LoadDirectory(folder, TestRules());
  EXPECT_EQ(load.Error, "anim/Wave.clip.json: tracks[0].rotation[1]: key times must increase (0.2 after 0.5)");
  EXPECT_FALSE(load.Library.has_value());
  EXPECT_EQ(log.Count("anim: anim/Wave.clip.json"), 1);
  EXPECT_EQ(log.Entries().size(), 1u);
}

// The file holds an empty object, yet the expected error is about its name: a .json file must
// carry one of the two known endings, while a file such as notes.txt is ignored.
TEST_F(AnimationFolder, AStrayJsonFileIsAnError) {
  Write("Walk.json", "{}");
  EXPECT_EQ(AnimationLibrary::LoadDirectory(folder, TestRules()).Error,
            "anim/Walk.json: $: neither a clip (.clip.json) nor a controller (.controller.json)");
}

TEST_F(AnimationFolder, AControllerNamingAClipOfNoFileFails) {
  // The folder's one clip is "Swing", so looking up "Run" fails, and the error is charged to the
  // controller's file.
  Write("Two.controller.json", R"({"version": 1, "skeleton": "Test", "states": [{"name": "A", "clip": "Run"}]})");
  EXPECT_EQ(AnimationLibrary::LoadDirectory(folder, TestRules()).Error,
            "anim/Two.controller.json: states[0].clip: no clip \"Run\" in the animation folder");
}

}  // namespace
}  // namespace sv::test
