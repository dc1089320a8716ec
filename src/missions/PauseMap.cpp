/*
 * Draws the town map round the player and keeps the arrow and the rim marks in line with it.
 * Update calls Redraw when the map changes or the player has moved more than a metre, then places
 * the arrow and the marks. Redraw stores the picture together with its centre, wrap period and
 * nearest places; positions are measured from that stored centre, so they match the picture even
 * between redraws.
 */
#include "missions/PauseMap.h"

#include <algorithm>
#include <cmath>

#include "maps/MapAtlas.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UITexture.h"
#include "state/GameState.h"

namespace sv {

namespace {

/// `d` brought into one period round zero (a wrapping map), or as it is.
float Wrapped(float d, float period) {
  if (period <= 0.0f) return d;
  // The result lies within half a period of zero: with a period of 1000, a difference of 700
  // becomes -300, the shorter way round.
  return d - period * std::round(d / period);
}

// A place's y is compared with the world's z. On a tie the first place stays, and an empty list
// gives no value.
template <class Place>
std::optional<Vector2> Nearest(const std::vector<Place>& places, Vector3 at, float period) {
  std::optional<Vector2> best;
  float bestDistance = 0.0f;
  for (const Place& p : places) {
    const float d = std::hypot(Wrapped(p.Center.x - at.x, period), Wrapped(p.Center.y - at.z, period));
    if (!best || d < bestDistance) best = p.Center, bestDistance = d;
  }
  return best;
}

}  // namespace

void PauseMap::Redraw(int mapId, Vector3 at) {
  const MapData* data = MapAtlas::For(GetScene()).Map(mapId);
  if (!data) return;
  if (!fontTried) {
    // Set before loading, so a failed load is not tried again at each redraw.
    fontTried = true;
    font = FontAtlas::Load();  // without one the map is drawn unnamed; Load has said why
  }
  const CityLayout& layout = data->Layout;
  MapPictureView view;
  view.Width = pictureWidth;
  const float half = viewMetres * 0.5f;
  // With 720 metres across, half is 360, and a player at x = 1000 sees 640 to 1360.
  view.Area = {{at.x - half, at.z - half}, {at.x + half, at.z + half}};
  drawn = RenderMapPicture(layout, view, font.get());
  drawnMap = mapId;
  drawnAt = at;
  wrapPeriod = layout.Wraps ? layout.GroundSize : 0.0f;
  nearestHospital = Nearest(layout.Hospitals, at, wrapPeriod);
  nearestStation = Nearest(layout.Stations, at, wrapPeriod);
}

// Relies on map being set, which Update has checked. An empty place leaves the mark hidden.
void PauseMap::Place(UIWidget* mark, std::optional<Vector2> place, Vector3 at, float scale) {
  if (!mark) return;
  const float inside = map->Width() * 0.5f;
  Vector2 local;
  bool beyond = false;
  if (place) {
    local = {Wrapped(place->x - at.x, wrapPeriod) * scale, Wrapped(place->y - at.z, wrapPeriod) * scale};
    // Half the mark's width is taken off so that it stays wholly inside. On a picture 200 wide, a
    // mark 20 wide has its rim at 90; a place at (150, 60) is scaled by 90/150 to (90, 36), which
    // keeps its direction.
    const float rim = inside - mark->Width() * 0.5f;
    const float far = std::max(std::fabs(local.x), std::fabs(local.y));
    beyond = far > inside;
    if (beyond) local = local * (rim / far);
  }
  if (mark->GetGameObject().ActiveSelf() != beyond) mark->GetGameObject().SetActive(beyond);
  if (beyond) mark->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

void PauseMap::Update() {
  UITexture* picture = map.Get();
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  const Transform* body = manager ? manager->ActiveTransform() : nullptr;
  if (!picture || !body) return;
  const Vector3 at = body->Position();
  const int mapId = GameState::For(GetScene()).ActiveMapID;
  const float moved = std::hypot(at.x - drawnAt.x, at.z - drawnAt.z);
  if (!drawn || mapId != drawnMap || moved > 1.0f) Redraw(mapId, at);
  if (!drawn || !drawn->Image) return;
  if (picture->Image() != drawn->Image) picture->SetImage(drawn->Image);
  if (const UIWidget* frame = GetGameObject().GetComponent<UIWidget>()) {
    const float side = std::min(frame->Width(), frame->Height()) - 2.0f * border;
    if (picture->Width() != side) picture->SetSize(side, side);
  }
  // Frame units a metre.
  const float scale = picture->Width() / viewMetres;
  if (UIWidget* arrow = player.Get()) {
    // The arrow at the player's place in the picture (the centre, give or take the last metre).
    arrow->GetTransform().SetLocalPosition({(at.x - drawnAt.x) * scale, (at.z - drawnAt.z) * scale, 0.0f});
    // Heading runs clockwise from north, while the unturned arrow points right: heading 0 gives
    // 90, pointing up, and heading 90 gives 0.
    arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f - body->EulerAngles().y});
  }
  Place(hospital.Get(), nearestHospital, drawnAt, scale);
  Place(station.Get(), nearestStation, drawnAt, scale);
}

}  // namespace sv
