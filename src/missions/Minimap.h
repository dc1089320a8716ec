#pragma once
// The HUD's corner map: the town around the player seen from above, north up, with the player's arrow
// in the middle and the job's target marked (held at the map's rim while it lies beyond it). The picture
// covers a square twice the view round where it was drawn; the next is drawn on a worker while the
// player drives on, long before the view reaches its edge, so a whole map is never held as a picture.

#include <future>
#include <memory>
#include <optional>

#include "maps/MapPicture.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class NewAmbulanceMissionManager;
class UITexture;
class UIWidget;

class Minimap : public Behaviour {
 public:
  ~Minimap() override;

  Ref<NewAmbulanceMissionManager> missionManager;
  /// The picture of the map (scene).
  Ref<UITexture> map;
  /// The player's arrow, pointing along +x unturned (scene).
  Ref<UIWidget> player;
  /// The job's target (scene); hidden without one.
  Ref<UIWidget> target;
  /// Metres of the town across the map.
  float viewMetres = 700.0f;
  /// Metres across the picture, and its pixels: the view fills about the frame's 160 pixels.
  float pictureMetres = 1400.0f;
  int pictureWidth = 320;
  /// UI units of the frame around the picture.
  float border = 4.0f;

  /// The picture shown now and the world point at its centre; none before the first frame in a map.
  struct Drawn {
    MapPicture Picture;
    int MapId = -1;
    Vector3 Centre;
  };
  const std::optional<Drawn>& Shown() const { return drawn; }

 protected:
  void Update() override;

 private:
  /// `at` from the picture's centre, the short way round on a wrapping map.
  Vector3 FromCentre(Vector3 at) const;
  void Refresh(int mapId, Vector3 at);

  std::optional<Drawn> drawn;
  std::future<Drawn> next;
  /// The layout the pictures are drawn from, shared with the worker drawing the next.
  std::shared_ptr<const CityLayout> layout;
  int layoutMap = -1;
};

}  // namespace sv
