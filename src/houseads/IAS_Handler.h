#pragma once
// The component on a house-advert tile: shows the picture of the ad at its size and position, animates
// it when the ad is animated, reports the impression, and on a click (or a controller confirm) reports
// the click and opens the store page. While it has no picture (offline, nothing cached yet) its
// fallback tile shows instead.

#include <string>
#include <vector>

#include "houseads/IASAdSize.h"
#include "houseads/IASTextureData.h"
#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UITexture.h"

namespace sv {

class IAS_Handler : public Behaviour, public IPointerHandler {
 public:
  // Set before the tile is enabled (the tile factory sets them).
  IASAdSize adSize = IASAdSize::Square;
  /// 0 = the main position, 1... = extra positions.
  int adOffset = 0;
  /// The picture widget; found on this object or its children at creation when not set.
  Ref<UITexture> texture;
  /// Shown while the texture widget has no picture; may be empty.
  Ref<GameObject> fallbackTile;

  /// Shows the ad at (adSize, adOffset) when its picture is ready and none is assigned yet.
  void SetupAdvert();
  /// The widget toolkit's click.
  void OnClick() override;
  /// A controller confirm on this tile (ScreenButtons' IASHandler).
  void OnControllerSelect();

  int activeId() const { return shownId; }
  int activeAdTextureId() const { return shownTextureId; }
  const std::string& activeUrl() const { return shownUrl; }
  bool isTextureAssigned() const { return assigned; }
  bool isActiveTextureAnimated() const { return animated; }
  int activeFrameIndex() const { return frameIndex; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ImageDownloaded(IASAdSize size);
  void ForceChangeWanted(IASAdSize size);
  void ForceReset();
  void AnimatedTexturesReady(int adTextureId);
  void Forget();
  void ShowFrame(int index);
  void UpdateFallback();

  int shownId = -1;
  int shownTextureId = -1;
  std::string shownUrl;
  bool assigned = false;
  bool animated = false;
  int frameIndex = 0;
  float timeSinceLastFrame = 0.0f;
  float timeUntilNextFrame = 0.0f;
  std::vector<IASAnimatedFrameData> frames;
};

}  // namespace sv
