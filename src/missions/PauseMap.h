#pragma once
// The pause screen's map: the streets round the player, named, north up, with the player's arrow in
// the middle. The nearest hospital and fire station are drawn on it; while one lies beyond the view a
// mark on the rim shows which way it is. Drawn again only when the player has moved since.

#include <memory>
#include <optional>

#include "maps/MapPicture.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/FontAtlas.h"

namespace sv {

class NewAmbulanceMissionManager;
class UITexture;
class UIWidget;

class PauseMap : public Behaviour {
 public:
  Ref<NewAmbulanceMissionManager> missionManager;
  /// The picture (scene).
  Ref<UITexture> map;
  /// The player's arrow, pointing along +x unturned (scene).
  Ref<UIWidget> player;
  /// The rim marks of the nearest hospital and fire station (scene); hidden while the place is in view.
  Ref<UIWidget> hospital, station;
  /// Metres of the town across the picture.
  float viewMetres = 720.0f;
  /// Pixels across: about what the frame shows, so the street names keep their size.
  int pictureWidth = 576;
  float border = 2.0f;

  /// What is shown now; none before the first frame in a map.
  const std::optional<MapPicture>& Drawn() const { return drawn; }

 protected:
  void Update() override;

 private:
  void Redraw(int mapId, Vector3 at);
  void Place(UIWidget* mark, std::optional<Vector2> place, Vector3 at, float scale);

  std::optional<MapPicture> drawn;
  int drawnMap = -1;
  Vector3 drawnAt;
  std::optional<Vector2> nearestHospital, nearestStation;
  float wrapPeriod = 0.0f;
  std::unique_ptr<FontAtlas> font;
  bool fontTried = false;
};

}  // namespace sv
