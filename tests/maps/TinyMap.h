#pragma once
// A small map built by hand for the checks: two streets crossing at the origin, a hospital block with
// its bay on the east street, a block of two buildings, a fire station, a pond, a hill, a lamp, a tree
// and a room behind a door; its road graph and places to match.

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraphBuilder.h"

namespace sv::test {

inline CityLayout TinyLayout() {
  CityLayout l;
  l.Name = "Tiny";
  l.Seed = 3;
  l.GroundSize = 1000.0f;
  CityRoad ew;
  ew.Center = {-167.5f, 0.0f};
  ew.Length = 325.0f;  // from the west dead end at -330 to the junction's edge at -5
  ew.Width = 10.0f;
  ew.AlongX = true;
  ew.Name = "Raffles Road";
  CityRoad east = ew;
  east.Center = {167.5f, 0.0f};
  CityRoad ns;
  ns.Center = {0.0f, 105.0f};
  ns.Length = 200.0f;
  ns.Width = 10.0f;
  ns.Name = "Kesslington Lane";
  l.Roads = {ew, east, ns};
  l.Junctions = {{{0.0f, 0.0f}, 10.0f}};
  CityBlock hospital{{{5.0f, 5.0f}, {105.0f, 105.0f}}, CityBlock::Kind::Hospital, CityDistrict::Centre, {}};
  l.Blocks.push_back(hospital);
  l.Hospitals.push_back({{75.0f, 55.0f}, {30.0f, 13.0f, 40.0f}, {{8.0f, 45.0f}, {24.0f, 65.0f}}, "Tiny General"});
  CityBlock homes{{{5.0f, -105.0f}, {105.0f, -5.0f}}, CityBlock::Kind::Buildings, CityDistrict::Residential, {}};
  CityBuilding a;
  a.Center = {30.0f, -30.0f};
  a.Size = {14.0f, 7.0f, 10.0f};
  a.Tint = {0.8f, 0.5f, 0.4f};
  a.Roof = 3.0f;
  CityBuilding b = a;
  b.Center = {70.0f, -30.0f};
  homes.Buildings = {a, b};
  l.Blocks.push_back(homes);
  CityBlock station{{{-105.0f, 5.0f}, {-5.0f, 105.0f}}, CityBlock::Kind::Station, CityDistrict::Centre, {}};
  l.Blocks.push_back(station);
  l.Stations.push_back({{-55.0f, 40.0f}, {30.0f, 9.0f, 22.0f}, {{-70.0f, 8.0f}, {-40.0f, 18.0f}}});
  l.Waters.push_back({{{-300.0f, -300.0f}, {-200.0f, -200.0f}}, -0.6f, 3.0f, "Pond"});
  l.Hills.push_back({{300.0f, 300.0f}, 120.0f, 8.0f});
  l.Lamps.push_back({7.0f, 20.0f});
  l.Trees.push_back({-150.0f, -150.0f});
  l.Interiors.push_back({{30.0f, -25.0f}, 0.0f, {30.0f, -30.0f, -30.0f}, {8.0f, 3.0f, 8.0f}});
  return l;
}

inline MapPlaces TinyPlaces() {
  MapPlaces p;
  p.MapName = "Tiny";
  p.Add({"spawn/0", {0.0f, 0.5f, 0.0f}, 0.0f, {3, 2, 7}, "", ""});
  p.Add({"hospital/0", {75.0f, 0.15f, 55.0f}, 270.0f, {30, 13, 40}, "", ""});
  p.Add({"hospital/0/dropoff", {16.0f, 0.15f, 55.0f}, 90.0f, {20, 3, 16}, "", ""});
  p.Add({"station/fire/0", {-55.0f, 0.15f, 13.0f}, 180.0f, {30, 4, 10}, "", ""});
  p.Add({"fire/Raffles Road", {150.0f, 0.6f, 2.0f}, 90.0f, {5, 2, 2}, "Raffles Road", ""});
  p.Add({"fire/Raffles Road/0", {150.0f, 0.6f, 2.0f}, 90.0f, {2, 2, 2}, "Raffles Road", ""});
  p.Add({"fire/Kesslington Lane", {7.0f, 0.15f, 150.0f}, 90.0f, {2, 2, 2}, "Kesslington Lane", ""});
  p.Add({"fire/Kesslington Lane/0", {7.0f, 0.15f, 150.0f}, 90.0f, {2, 2, 2}, "Kesslington Lane", ""});
  p.Add({"fire/Kesslington Lane/1", {7.0f, 0.15f, 160.0f}, 90.0f, {2, 2, 2}, "Kesslington Lane", ""});
  p.Add({"fire/West End", {-250.0f, 0.6f, -2.0f}, 90.0f, {2, 2, 2}, "Raffles Road", ""});
  p.Add({"interior/0", {30.0f, -30.0f, -30.0f}, 0.0f, {8, 3, 8}, "", ""});
  p.Add({"interior/0/door", {30.0f, 0.15f, -24.2f}, 0.0f, {1.6f, 2.4f, 1.6f}, "", ""});
  p.Add({"interior/0/entrance", {30.0f, -30.0f, -28.5f}, 0.0f, {1.6f, 2.4f, 1.6f}, "", ""});
  for (const char* kind : {"accident", "sick", "crime", "fire", "double", "trapped"})
    p.Add({std::string("site/") + kind + "/0", {60.0f, 0.0f, -1.75f}, 90.0f, {4.5f, 4, 14}, "Raffles Road", ""});
  for (const char* kind : {"indoors", "indoorsfire"})
    p.Add({std::string("site/") + kind + "/0", {40.0f, 0.0f, -1.75f}, 90.0f, {4.5f, 4, 14}, "Raffles Road", "interior/0"});
  return p;
}

}  // namespace sv::test
