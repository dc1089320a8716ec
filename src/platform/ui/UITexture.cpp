/*
 * Holds one picture source at a time: setting a name drops the image, and setting an image drops
 * the name. Each setter raises the revision, even when the new value equals the old.
 */
#include "platform/ui/UITexture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace sv {

bool UIImage::IsValid() const {
  return width > 0 && height > 0 &&
         rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

void UITexture::SetTextureName(std::string value) {
  textureName = std::move(value);
  image.reset();
  ++revision;
}

void UITexture::SetImage(std::shared_ptr<const UIImage> value) {
  // Null is accepted and empties the widget; a refused image ends the same way, since it is reset
  // to null before being stored.
  if (value && !value->IsValid()) {
    Log::Warning("ui: texture \"" + GetGameObject().Name() + "\" refuses an image of " +
                 std::to_string(value->width) + "x" + std::to_string(value->height) + " with " +
                 std::to_string(value->rgba.size()) + " bytes");
    value.reset();
  }
  image = std::move(value);
  textureName.clear();
  ++revision;
}

void UITexture::ClearTexture() {
  image.reset();
  textureName.clear();
  ++revision;
}

}  // namespace sv
