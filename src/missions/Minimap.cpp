#include "missions/Minimap.h"

#include <algorithm>
#include <cmath>

#include "maps/MapAtlas.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UITexture.h"
#include "state/GameState.h"

namespace sv {

const MapPicture* Minimap::PictureOf(int mapId) {
  if (auto found = pictures.find(mapId); found != pictures.end()) return &found->second;
  const MapData* data = MapAtlas::For(GetScene()).Map(mapId);
  if (!data) return nullptr;
  MapPictureView view;
  view.Width = pictureWidth;
  // Without names: at this size they could not be read.
  return &pictures.emplace(mapId, RenderMapPicture(data->Layout, view, nullptr)).first->second;
}

void Minimap::Update() {
  UITexture* picture = map.Get();
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  const Transform* at = manager ? manager->ActiveTransform() : nullptr;
  const MapPicture* drawn = picture ? PictureOf(GameState::For(GetScene()).ActiveMapID) : nullptr;
  if (!picture || !at || !drawn || !drawn->Image) return;
  if (picture->Image() != drawn->Image) picture->SetImage(drawn->Image);
  // The picture fills its frame (whose size the anchors set), inside a thin border.
  if (const UIWidget* frame = GetGameObject().GetComponent<UIWidget>()) {
    const float side = std::min(frame->Width(), frame->Height()) - 2.0f * border;
    if (picture->Width() != side) picture->SetSize(side, side);
  }

  const MapPictureTransform& t = drawn->Transform;
  const Vector2 centre = t.ToPicture(at->Position());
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
  // Picture pixels to the map's own units; beyond the rim the mark waits on it.
  const Vector2 off = t.ToPicture(*manager->MissionTarget) - centre;
  const float scale = picture->Width() / (2.0f * half);
  Vector2 local{off.x * scale, -off.y * scale};
  const float rim = picture->Width() * 0.5f - mark->Width() * 0.5f;
  const float far = std::max(std::fabs(local.x), std::fabs(local.y));
  if (far > rim) local = local * (rim / far);
  mark->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
}

}  // namespace sv
