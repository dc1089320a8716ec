#include <gtest/gtest.h>

#include "ShippedMaps.h"
#include "maps/CityCut.h"
#include "maps/CityLayoutFile.h"
#include "maps/MapCheck.h"
#include "maps/RoadGraphBuilder.h"

namespace sv {
namespace {

TEST(CityCut, AFewHundredMetresRoundTheSpawnAreASmallSoundTown) {
  const GeneratedMap& full = test::Wrenfield();
  const CityRect area{{-128.0f, -128.0f}, {128.0f, 128.0f}};
  const CityLayout cut = CutCityLayout(full.Layout, area);
  EXPECT_FALSE(cut.Wraps);
  EXPECT_EQ(cut.GroundSize, full.Layout.GroundSize);
  EXPECT_LT(cut.Blocks.size() * 20, full.Layout.Blocks.size());
  EXPECT_EQ(cut.Hospitals.size(), 1u);
  for (const CityRoad& r : cut.Roads) {
    EXPECT_TRUE(area.Grown(0.01f).Contains(r.Start()));
    EXPECT_TRUE(area.Grown(0.01f).Contains(r.End()));
  }
  const CityLayoutLoad load = ParseCityLayout(CityLayoutToJson(cut), "cut");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const MapPlaces places = CutMapPlaces(full.Places, area);
  EXPECT_NE(places.Find("spawn/0"), nullptr);
  EXPECT_NE(places.Find("hospital/0/dropoff"), nullptr);
  EXPECT_EQ(places.Find("fire/Meville Moor"), nullptr);
  // Its parts travel with a place: the fire station's spawn point and the station both stay.
  EXPECT_NE(places.Find("station/fire/0"), nullptr);
  for (const MapProblem& p : CheckMap(cut, BuildRoadGraph(cut), places))
    EXPECT_TRUE(p.Place == "places") << p.Line();  // only what a cut cannot hold (fires, every kind of site)
}

}  // namespace
}  // namespace sv
