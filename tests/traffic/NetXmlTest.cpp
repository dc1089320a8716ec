/*
 * Tests the small XML reader and, on top of it, the importer that turns a road network file into
 * lanes. The reader is checked for what it accepts and for the message and line it gives when it
 * refuses. The importer runs on a T-junction fixture, whose lanes are found by the ids they had in
 * the file, and their links and overlaps are compared with those expected. Short broken networks
 * then check that an error names the file, the line or the faulty value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "traffic/LaneNetworkValidator.h"
#include "traffic/NetXmlImporter.h"
#include "traffic/XmlReader.h"

namespace sv::test {
namespace {

const std::filesystem::path kFixture = std::filesystem::path(SV_TEST_DATA_DIR) / "TJunction.net.xml";

TEST(XmlReaderTest, ReadsElementsAttributesAndReferences) {
  const XmlParse p = XmlReader::Parse(R"(<?xml version="1.0"?>
<!-- a comment -->
<a x="1 &amp; 2" y='&lt;&#65;&#x42;&gt;'>
  text is skipped <b/><!-- inside --><c z="&quot;&apos;"></c>
</a>
)", "t");
  ASSERT_TRUE(p.Root) << p.Error;
  EXPECT_EQ(p.Root->Name, "a");
  EXPECT_EQ(*p.Root->Attribute("x"), "1 & 2");
  EXPECT_EQ(*p.Root->Attribute("y"), "<AB>");
  // An absent attribute is a null pointer, so the other checks may dereference only names that are
  // present.
  EXPECT_EQ(p.Root->Attribute("nope"), nullptr);
  ASSERT_EQ(p.Root->Children.size(), 2u);
  EXPECT_EQ(p.Root->Children[0].Name, "b");
  EXPECT_EQ(p.Root->Children[0].Line, 4);
  EXPECT_EQ(*p.Root->Children[1].Attribute("z"), "\"'");
}

TEST(XmlReaderTest, RefusesWhatItDoesNotReadWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"<a><b></a>", "t: line 1: </a> closes <b>"},
      {"<a>\n<b>", "t: line 2: <b> is not closed"},
      {"<a x=\"1\" x=\"2\"/>", "attribute x is given twice"},
      {"<!DOCTYPE a><a/>", "document type declarations are not read"},
      {"<a x=\"&nbsp;\"/>", "an unknown entity &nbsp;"},
      {"<a x=1/>", "an attribute value must be quoted"},
      {"<a/><b/>", "there is more after the root element"},
      {"<a x=\"1\"y=\"2\"/>", "attributes must be separated by space"},
      {"<a x=\"&#0;\"/>", "a character reference to a character XML has not"},
      {"<a x=\"&#233;\"/>", "character references beyond ASCII are not read"},
      {"", "the document has no root element"},
      {"<a><!-- open", "a comment is not closed"},
  };
  // A refused document has no root at all, not a partial tree. The error is searched for a
  // fragment, so only some cases pin the source name and line.
  for (const auto& c : cases) {
    const XmlParse p = XmlReader::Parse(c.text, "t");
    EXPECT_FALSE(p.Root);
    EXPECT_NE(p.Error.find(c.error), std::string::npos) << c.text << " -> " << p.Error;
  }
  XmlLimits tight;
  // The elements a, b and c use up the three levels, and d is the fourth.
  tight.MaxDepth = 3;
  EXPECT_NE(XmlReader::Parse("<a><b><c><d/></c></b></a>", "t", tight).Error.find("nested too deeply"), std::string::npos);
}

// GoogleTest makes a new object for each test, so the file is imported afresh every time. The
// helpers dereference result.Network, which is why every test asserts it first.
class NetXmlTest : public ::testing::Test {
 protected:
  NetXmlImporter::Result result = NetXmlImporter::ImportFile(kFixture);
  const MapTrafficData& Map() const { return result.Network->Map; }
  // Lanes keep their id from the file as the curve's name. A street cut into stretches repeats its
  // id, and then the first stretch is returned.
  const TrafficLaneData* Named(const std::string& id) const {
    for (const TrafficRoadData& road : Map().roadData)
      for (const TrafficLaneData& lane : road.lanes)
        if (lane.bezier.Name == id) return &lane;
    return nullptr;
  }
  std::vector<std::string> Next(const TrafficLaneData& lane) const {
    std::vector<std::string> out;
    for (const JointLaneData& a : lane.jointLanes)
      out.push_back(Map().roadData[static_cast<size_t>(a.roadId)].lanes[static_cast<size_t>(a.laneId)].bezier.Name);
    // Sorted so that the expected lists do not depend on the order in which successors are stored.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Reads only the lists of the first lane, and both ids must exist in the network.
  bool Overlap(const std::string& a, const std::string& b) const {
    const TrafficLaneData* x = Named(a);
    const TrafficLaneData* y = Named(b);
    for (const auto* list : {&x->startOverlappingLanes, &x->endOverlappingLanes})
      for (const JointLaneData& j : *list)
        if (j.laneId == y->laneId && j.roadId == y->roadId) return true;
    return false;
  }
};

TEST_F(NetXmlTest, EdgesBecomeRoadsAndTheJunctionsInternalLanesItsPaths) {
  ASSERT_TRUE(result.Network) << result.Error;
  EXPECT_EQ(result.Network->MapName, "TJunction");
  // Four straight streets, the bending one in two stretches, and one junction; the footway is left out.
  EXPECT_EQ(Map().roadCount, 8);
  int junctions = 0;
  for (const TrafficRoadData& road : Map().roadData)
    if (road.intersectionId >= 0) {
      ++junctions;
      // Each of the three arms has two ways on.
      EXPECT_EQ(road.laneCount, 6);
    }
  EXPECT_EQ(junctions, 1);
  // Lanes for people on foot are not imported, so looking up their ids finds nothing.
  EXPECT_EQ(Named("E2_1"), nullptr);
  EXPECT_EQ(Named(":J1_w0_0"), nullptr);
  ASSERT_FALSE(result.Warnings.empty());
  // Centred on the middle of the bounds: J1 at (100, 0) in the file is at (0, 50) here.
  EXPECT_NEAR(Named(":J1_0_0")->bezier.GetPoint(0).x, -5.0f, 1e-3f);
  // The file's y becomes z, and the middle of the bounds, (100, -50), is subtracted. The path
  // starts at (95, -1.6) in the file: 95 - 100 = -5 and -1.6 + 50 = 48.4.
  EXPECT_NEAR(Named(":J1_0_0")->bezier.GetPoint(0).z, 48.4f, 1e-3f);
  EXPECT_TRUE(Named(":J1_0_0")->bezier.BezierPoints.empty());
  EXPECT_EQ(Named(":J1_3_0")->bezier.BezierPoints.size(), 2u);
}

TEST_F(NetXmlTest, ConnectionsBecomeSuccessorsThroughTheInternalLanes) {
  ASSERT_TRUE(result.Network) << result.Error;
  // A street lane leads to the paths inside the junction, and each path then leads to the street
  // lane it ends at, never straight from street to street.
  EXPECT_EQ(Next(*Named("E0_0")), (std::vector<std::string>{":J1_0_0", ":J1_1_0"}));
  EXPECT_EQ(Next(*Named(":J1_1_0")), (std::vector<std::string>{"E2_0"}));
  EXPECT_EQ(Next(*Named(":J1_5_0")), (std::vector<std::string>{"-E0_0"}));
  // The bending street's two stretches follow one another.
  int stretches = 0;
  // The comparison adds 1 for each lane with that id, so the sum is the number of stretches.
  for (const TrafficRoadData& road : Map().roadData)
    for (const TrafficLaneData& lane : road.lanes) stretches += lane.bezier.Name == "E2_0";
  EXPECT_EQ(stretches, 2);
}

TEST_F(NetXmlTest, FoesBecomeOverlapsListedBothWays) {
  ASSERT_TRUE(result.Network) << result.Error;
  // The first two rows are the same pair in both orders, which checks that an overlap is listed on
  // both lanes. The last two are pairs that must stay free of each other.
  const struct {
    const char* a;
    const char* b;
    bool foes;
  } cases[] = {{":J1_0_0", ":J1_5_0", true}, {":J1_5_0", ":J1_0_0", true}, {":J1_1_0", ":J1_3_0", true},
               {":J1_0_0", ":J1_4_0", true}, {":J1_1_0", ":J1_2_0", false}, {":J1_2_0", ":J1_4_0", false}};
  for (const auto& c : cases) EXPECT_EQ(Overlap(c.a, c.b), c.foes) << c.a << " / " << c.b;
  // The merge into the east street is met at the end of both paths.
  const TrafficLaneData* straight = Named(":J1_0_0");
  EXPECT_TRUE(std::any_of(straight->endOverlappingLanes.begin(), straight->endOverlappingLanes.end(),
                          [&](const JointLaneData& j) { return j.laneId == Named(":J1_4_0")->laneId; }));
  // Only the border lanes fail the checks: the network stops at its dead ends.
  for (const std::string& fault : LaneNetworkValidator::Check(*result.Network)) {
    // Streets that stop at the edge get no turning loop here, so lanes running out lead nowhere
    // and lanes running in cannot be reached. Any other fault would mean the import itself went
    // wrong.
    const bool border = fault.find("leads nowhere") != std::string::npos || fault.find("cannot be reached") != std::string::npos;
    EXPECT_TRUE(border) << fault;
  }
}

TEST(NetXmlImportTest, BrokenNetworksAreRefusedWithThePlace) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"<nets/>", "f: line 1: <nets>: the root element is not <net>"},
      {"<net><edge id=\"E\"><lane id=\"E_0\" index=\"0\" shape=\"0,0\"/></edge></net>", "a lane's shape needs two points"},
      {"<net><edge id=\"E\"><lane id=\"E_0\" index=\"0\" shape=\"0,0 x,1\"/></edge></net>", "\"x\" is not a coordinate"},
      {"<net><edge id=\"E\"><lane id=\"E_0\" index=\"0\"/></edge></net>", "<lane>: missing shape"},
      {"<net><edge id=\"E\"><lane id=\"E_0\" index=\"-1\" shape=\"0,0 1,1\"/></edge></net>", "index is not a lane index"},
      {"<net><edge id=\"x\" function=\"internal\"/></net>", "an internal edge id names no junction"},
      {"<net><edge id=\"E\">", "f: line 1: <edge> is not closed"},
  };
  for (const auto& c : cases) {
    // The second argument is the name that errors begin with, and the third is the name for the
    // map.
    const NetXmlImporter::Result r = NetXmlImporter::Import(c.text, "f", "M");
    EXPECT_FALSE(r.Network);
    EXPECT_NE(r.Error.find(c.error), std::string::npos) << r.Error;
  }
  // Capturing starts only now, so nothing logged by the cases above can add to the count. An
  // unreadable file gives an empty result and one log entry.
  LogCapture log;
  EXPECT_FALSE(NetXmlImporter::ImportFile("/nonexistent/x.net.xml").Network);
  EXPECT_EQ(log.Count("the file cannot be read"), 1);
}

}  // namespace
}  // namespace sv::test
