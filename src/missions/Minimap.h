#pragma once
// The HUD's corner map: the town around the player seen from above, north up, with the player's arrow
// in the middle and the job's target marked (held at the map's rim while it lies beyond it). The
// picture of each map is drawn once, the first time the map is shown.

#include <map>

#include "maps/MapPicture.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class NewAmbulanceMissionManager;
class UITexture;
class UIWidget;

class Minimap : public Behaviour {
 public:
  Ref<NewAmbulanceMissionManager> missionManager;
  /// The picture of the map (scene).
  Ref<UITexture> map;
  /// The player's arrow, pointing along +x unturned (scene).
  Ref<UIWidget> player;
  /// The job's target (scene); hidden without one.
  Ref<UIWidget> target;
  /// Metres of the town across the map.
  float viewMetres = 700.0f;
  /// Pixels of the whole map's picture across: Wrenfield's 700 m fill about the frame's 160 pixels,
  /// and the picture costs 4 MB, here and again on the GPU (at 2048 it was 17 MB each).
  int pictureWidth = 1024;
  /// UI units of the frame around the picture.
  float border = 4.0f;

 protected:
  void Update() override;

 private:
  const MapPicture* PictureOf(int mapId);

  std::map<int, MapPicture> pictures;
};

}  // namespace sv
