#include "missions/Minimap.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "maps/MapAtlas.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UITexture.h"
#include "state/GameState.h"

namespace sv {

namespace {

Minimap::Drawn Draw(const CityLayout& layout, int mapId, Vector3 centre, float metres, int width) {
  MapPictureView view;
  view.Width = width;
  const float half = metres * 0.5f;
  view.Area = {{centre.x - half, centre.z - half}, {centre.x + half, centre.z + half}};
  // Without names: at this size they could not be read.
  return {RenderMapPicture(layout, view, nullptr), mapId, centre};
}

float Wrapped(float d, float period) { return period > 0.0f ? d - period * std::round(d / period) : d; }

}  // namespace

Minimap::~Minimap() {
  // The worker reads only the shared layout, but is not left running past its owner.
  if (next.valid()) next.wait();
}

Vector3 Minimap::FromCentre(Vector3 at) const {
  const float period = layout && layout->Wraps ? layout->GroundSize : 0.0f;
  return {Wrapped(at.x - drawn->Centre.x, period), 0.0f, Wrapped(at.z - drawn->Centre.z, period)};
}

void Minimap::Refresh(int mapId, Vector3 at) {
  if (layoutMap != mapId) {
    if (next.valid()) next.wait();
    next = {};
    drawn.reset();
    layout.reset();
    layoutMap = mapId;
    if (const MapData* data = MapAtlas::For(GetScene()).Map(mapId))
      layout = std::make_shared<const CityLayout>(data->Layout);
  }
  if (!layout) return;
  if (next.valid() && next.wait_for(std::chrono::seconds(0)) == std::future_status::ready) drawn = next.get();
  const float slack = (pictureMetres - viewMetres) * 0.5f;
  float off = 0.0f;
  if (drawn) {
    const Vector3 d = FromCentre(at);
    off = std::max(std::fabs(d.x), std::fabs(d.z));
  }
  if (!drawn || off > slack) {
    // Nothing to show yet (a map just entered, a respawn far away): drawn here and now.
    if (next.valid()) next.wait();
    next = {};
    drawn = Draw(*layout, mapId, at, pictureMetres, pictureWidth);
  } else if (off > slack * 0.5f && !next.valid()) {
    next = std::async(std::launch::async, [shared = layout, mapId, at, metres = pictureMetres,
                                           width = pictureWidth] { return Draw(*shared, mapId, at, metres, width); });
  }
}

void Minimap::Update() {
  UITexture* picture = map.Get();
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  const Transform* at = manager ? manager->ActiveTransform() : nullptr;
  if (!picture || !at) return;
  Refresh(GameState::For(GetScene()).ActiveMapID, at->Position());
  if (!drawn || !drawn->Picture.Image) return;
  if (picture->Image() != drawn->Picture.Image) picture->SetImage(drawn->Picture.Image);
  // The picture fills its frame (whose size the anchors set), inside a thin border.
  if (const UIWidget* frame = GetGameObject().GetComponent<UIWidget>()) {
    const float side = std::min(frame->Width(), frame->Height()) - 2.0f * border;
    if (picture->Width() != side) picture->SetSize(side, side);
  }

  const MapPictureTransform& t = drawn->Picture.Transform;
  const Vector3 fromCentre = FromCentre(at->Position());
  const Vector2 centre = t.ToPicture(drawn->Centre + fromCentre);
  const float half = viewMetres * 0.5f * t.PixelsPerMetre;
  // The uv rectangle runs up the picture, whose rows run down.
  picture->SetUVRect({(centre.x - half) / static_cast<float>(t.Width),
                      1.0f - (centre.y + half) / static_cast<float>(t.Height),
                      2.0f * half / static_cast<float>(t.Width), 2.0f * half / static_cast<float>(t.Height)});

  if (UIWidget* arrow = player.Get()) {
    // North up: a heading of 0 (north) points the arrow up, 90 (east) right.
    arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f - at->EulerAngles().y});
  }
  UIWidget* mark = target.Get();
  if (!mark) return;
  const bool shown = manager->InMission && manager->MissionTarget.has_value();
  if (mark->GetGameObject().ActiveSelf() != shown) mark->GetGameObject().SetActive(shown);
  if (!shown) return;
  // Metres to the map's own units; beyond the rim the mark waits on it.
  const Vector3 off = FromCentre(*manager->MissionTarget) - fromCentre;
  const float scale = picture->Width() / viewMetres;
  Vector2 local{off.x * scale, off.z * scale};
  const float rim = picture->Width() * 0.5f - mark->Width() * 0.5f;
  const float far = std::max(std::fabs(local.x), std::fabs(local.y));
  if (far > rim) local = local * (rim / far);
  mark->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

}  // namespace sv
