#pragma once
// The buildings the game's jobs come to: a hospital (white, a red cross on its front and roof, a canopy
// over its doors, the hatched drop-off bay with its trigger), a fire station (brick engine house, three
// red doors on the apron, a drill tower), and the rooms behind interior doors (floor, walls, ceiling
// and a lamp; the door on the building's front). Their geometry joins the district cells; what they
// need of their own (triggers, rooms) is returned.

#include "maps/CityLayout.h"
#include "world/CityBuilder.h"

namespace sv {

class CityCells;
class Scene;
class Transform;

class CityLandmarks {
 public:
  CityLandmarks(Scene& scene, const CityLayout& layout, CityCells& cells, Transform& root);

  /// Returns the drop-off trigger (tagged "Hospital").
  GameObject* Hospital(const CityHospital& hospital, int& colliders);
  void Station(const CityStation& station, int& colliders);
  CityInteriorObjects Interior(const CityInterior& room, int& colliders);
  /// Renderers made outside the cells (the rooms').
  int Renderers() const { return renderers; }

 private:
  Scene& scene;
  const CityLayout& layout;
  CityCells& cells;
  Transform& root;
  int renderers = 0;
};

}  // namespace sv
