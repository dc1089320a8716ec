/*
 * Exercises JSON content reading, writing and editing, mostly through one small loader whose
 * callback pulls out typed, range-checked fields. Reading yields a single error string, empty on
 * success, so the tests compare the whole message, place included. Written trees are dumped and
 * fed back through the reader. The place tests then edit a parsed tree using the same path
 * notation that the error messages print.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"

namespace sv {
namespace {

// A small reader of the kind every loader writes: a version, a name, a list of points.
struct Sample {
  int Version = 0;
  std::string Name;
  // Starts at a value other than the reader's default of 12.5, so a test can tell that the default
  // was really applied.
  float Speed = 0.0f;
  std::vector<Vector3> Points;
};

// Returns the reader's error text. Points are appended to out, not replaced, so each call needs a
// fresh Sample.
std::string ReadSample(std::string_view text, Sample& out) {
  return ReadContent(text, "s.json", [&](const ContentValue& root) {
    root.OnlyKeys({"version", "name", "speed", "points"});
    // Lower and upper bound are both 1, so any other version is refused with "must be between 1
    // and 1".
    out.Version = root["version"].Int(1, 1);
    out.Name = root["name"].String();
    // The field may be absent, which gives 12.5, but a value that is present must be a number from
    // 0 to 50.
    out.Speed = root.Float("speed", 12.5f, 0.0f, 50.0f);
    // Items limits how many points there are, while Vec3 limits each component to -100 to 100.
    for (const ContentValue& p : root["points"].Items(1, 4)) out.Points.push_back(p.Vec3(100.0f));
  });
}

TEST(ContentValueTest, AGoodDocumentIsReadWithItsDefaults) {
  Sample s;
  EXPECT_EQ(ReadSample(R"({"version": 1, "name": "Wrenfield", "points": [[1, 2, 3], [4, 5.5, -6]]})", s), "");
  EXPECT_EQ(s.Name, "Wrenfield");
  EXPECT_FLOAT_EQ(s.Speed, 12.5f);
  ASSERT_EQ(s.Points.size(), 2u);
  EXPECT_FLOAT_EQ(s.Points[1].y, 5.5f);
  EXPECT_FLOAT_EQ(s.Points[1].z, -6.0f);
}

TEST(ContentValueTest, EachFaultNamesTheFileThePlaceAndTheProblem) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each row that parses breaks one rule, so the expected message does not depend on the order of
  // checks. In the places, $ is the root and points[0][2] is the third component of the first
  // point. The truncated text is 14 bytes long, so byte 15 is just past its end.
  const Case cases[] = {
      {R"({"version": 1, "name": "a", "points": [[1, 2, 3]], "colour": 1})", "s.json: $: unknown field \"colour\""},
      {R"({"name": "a", "points": [[1, 2, 3]]})", "s.json: $: missing \"version\""},
      {R"({"version": 2, "name": "a", "points": [[1, 2, 3]]})", "s.json: version: must be between 1 and 1"},
      {R"({"version": 1.5, "name": "a", "points": [[1, 2, 3]]})", "s.json: version: expected a whole number"},
      {R"({"version": 1, "name": 7, "points": [[1, 2, 3]]})", "s.json: name: expected a string"},
      {R"({"version": 1, "name": "a", "speed": "fast", "points": [[1, 2, 3]]})", "s.json: speed: expected a number"},
      {R"({"version": 1, "name": "a", "points": []})", "s.json: points: must hold 1 to 4 items"},
      {R"({"version": 1, "name": "a", "points": [[1, 2, 3], [1, 2]]})", "s.json: points[1]: must hold 3 items"},
      {R"({"version": 1, "name": "a", "points": [[1, 2, 300]]})", "s.json: points[0][2]: must be between -100 and 100"},
      {R"({"version": 1, "name": "a", "points": {"x": 1}})", "s.json: points: expected an array"},
      {R"([1, 2])", "s.json: $: expected an object"},
      {R"({"version": 1,)", "s.json: byte 15: not valid JSON"},
      {R"({"version": 1e99999})", "s.json: $: not valid JSON (a number out of range)"},
  };
  for (const Case& c : cases) {
    Sample s;
    EXPECT_EQ(ReadSample(c.text, s), c.error) << c.text;
  }
}

TEST(ContentValueTest, HostileDocumentsStopAtTheLimits) {
  ContentLimits limits;
  limits.MaxDepth = 8;
  limits.MaxValues = 100;
  // Asks nothing of the document, so only a limit can produce an error.
  auto noop = [](const ContentValue&) {};
  // Fifty nested arrays stay under the 100-value limit, so depth alone is at fault.
  EXPECT_EQ(ReadContent(std::string(50, '[') + std::string(50, ']'), "f", noop, limits), "f: $: nested deeper than 8");
  std::string wide = "[";
  // The comma goes before every item but the first, keeping the text valid JSON. It is one level
  // deep with 200 numbers, so only the value count is exceeded.
  for (int i = 0; i < 200; ++i) wide += (i ? ",1" : "1");
  wide += "]";
  EXPECT_EQ(ReadContent(wide, "f", noop, limits), "f: $: holds more than 100 values");
  limits.MaxBytes = 4;
  EXPECT_EQ(ReadContent("[1, 2]", "f", noop, limits), "f: $: larger than 4 bytes");
}

TEST(ContentValueTest, AMissingFileSaysItCannotBeRead) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "content_absent.json";
  EXPECT_EQ(ReadContentFile(file, [](const ContentValue&) {}), file.string() + ": the file cannot be read");
}

TEST(ContentValueTest, WrittenTreesReadBackInTheirOrder) {
  ContentNode root = ContentNode::Object();
  root.Set("version", 1).Set("name", "Harbourside");
  ContentNode points = ContentNode::Array();
  points.Push(ContentNode::Array().Push(1.25).Push(-2).Push(3.0f));
  root.Set("points", points);
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "content_written.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(file) << root.Dump();

  Sample s;
  std::vector<std::string> keys;
  EXPECT_EQ(ReadContentFile(file, [&](const ContentValue& r) { keys = r.Keys(); }), "");
  // This is the order of the Set calls; sorted keys would put "version" last.
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "name", "points"}));
  EXPECT_EQ(ReadSample(root.Dump(-1), s), "");
  EXPECT_EQ(s.Name, "Harbourside");
  EXPECT_FLOAT_EQ(s.Points[0].x, 1.25f);
  // Numbers keep their kind: the integer -2 has no fraction, while the float 3 is written as 3.0
  // so that it still reads as a float.
  EXPECT_EQ(root.Dump(-1), R"({"version":1,"name":"Harbourside","points":[[1.25,-2,3.0]]})");
}


TEST(ContentNodeTest, AFloatIsWrittenInItsShortestForm) {
  ContentNode list = ContentNode::Array();
  // Widened to double, 0.1f would print as 0.10000000149011612; the output must be the shortest
  // text that identifies the float.
  list.Push(0.1f).Push(12.5f).Push(16777216.0f).Push(-3.4028235e38f);
  EXPECT_EQ(list.Dump(-1), "[0.1,12.5,16777216.0,-3.4028235e+38]");
}

struct PlaceEdit {
  const char* name;
  const char* place;
  bool erase;  // else set to 7
  // The expected return value of the edit. Where it is false, result is the untouched document.
  bool done;
  const char* result;
};

class ContentNodePlaceTest : public ::testing::TestWithParam<PlaceEdit> {};

TEST_P(ContentNodePlaceTest, ChangesTheValueTheReaderNamesThere) {
  const PlaceEdit& c = GetParam();
  std::optional<ContentNode> doc = ContentNode::Parse(R"({"a":{"b":[1,{"c":2}]},"d":3})");
  ASSERT_TRUE(doc);
  // Each case parses its own tree, so edits cannot carry over. Comparing the full dump also
  // reveals a change made in the wrong place.
  EXPECT_EQ(c.erase ? doc->EraseAt(c.place) : doc->SetAt(c.place, 7), c.done);
  EXPECT_EQ(doc->Dump(-1), c.result);
}

// Setting a missing member of an existing object adds it, but an index past the end of an array is
// refused, as is a path through a number. Setting $ replaces the whole document. The names become
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, ContentNodePlaceTest,
    ::testing::Values(PlaceEdit{"SetAMember", "d", false, true, R"({"a":{"b":[1,{"c":2}]},"d":7})"},
                      PlaceEdit{"AddAMember", "a.e", false, true, R"({"a":{"b":[1,{"c":2}],"e":7},"d":3})"},
                      PlaceEdit{"SetInAnItem", "a.b[1].c", false, true, R"({"a":{"b":[1,{"c":7}]},"d":3})"},
                      PlaceEdit{"SetAnItem", "a.b[0]", false, true, R"({"a":{"b":[7,{"c":2}]},"d":3})"},
                      PlaceEdit{"NoSuchItem", "a.b[2]", false, false, R"({"a":{"b":[1,{"c":2}]},"d":3})"},
                      PlaceEdit{"ThroughANumber", "d.e", false, false, R"({"a":{"b":[1,{"c":2}]},"d":3})"},
                      PlaceEdit{"EraseAnItem", "a.b[0]", true, true, R"({"a":{"b":[{"c":2}]},"d":3})"},
                      PlaceEdit{"EraseAMember", "a", true, true, R"({"d":3})"},
                      PlaceEdit{"EraseNothing", "x", true, false, R"({"a":{"b":[1,{"c":2}]},"d":3})"},
                      PlaceEdit{"NotAPlace", "a..b", false, false, R"({"a":{"b":[1,{"c":2}]},"d":3})"},
                      PlaceEdit{"TheRoot", "$", false, true, "7"}),
    [](const ::testing::TestParamInfo<PlaceEdit>& info) { return std::string(info.param.name); });

TEST(ContentNodeTest, TextThatIsNotJsonGivesNoTree) { EXPECT_FALSE(ContentNode::Parse("{ nope")); }

}  // namespace
}  // namespace sv
