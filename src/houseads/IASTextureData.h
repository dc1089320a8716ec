#pragma once
// House-advert pictures in memory: the still picture of an ad and, for animated ads, its frames.

#include <memory>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/ui/UITexture.h"

namespace sv {

struct IASAnimatedFrameData {
  std::shared_ptr<const UIImage> texture;
  /// Seconds (real time) this frame stays up.
  float timeUntilFrameChange = 0.0f;
};

struct IASTextureData {
  std::shared_ptr<const UIImage> staticTexture;
  std::vector<IASAnimatedFrameData> animatedTextureFrames;
  /// Frames decoded; 0 until the animation is ready.
  int animationFrames = 0;
};

/// A decoded picture as a texture the tiles can show (the pixels are moved, not copied).
std::shared_ptr<const UIImage> MakeAdTexture(Image image);

/// An animated picture waiting to be decoded.
struct AnimatedTextureQueueData {
  int adTextureId = -1;
  std::string fileName;
};

}  // namespace sv
