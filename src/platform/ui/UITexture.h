#pragma once
// A widget that draws a whole picture: a texture from the content by name, or pixels handed over
// by code (a downloaded picture).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"
#include "platform/ui/UIWidget.h"

namespace sv {

/// Decoded pixels, rows from the top, 8-bit RGBA.
struct UIImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel count matches the size and the size is positive.
  bool IsValid() const;
};

class UITexture : public UIWidget {
 public:
  /// A texture the renderer loads by name; clears any image.
  const std::string& TextureName() const { return textureName; }
  void SetTextureName(std::string value);
  /// Pixels set by code; an invalid image is refused with a log line and leaves the widget empty.
  const std::shared_ptr<const UIImage>& Image() const { return image; }
  void SetImage(std::shared_ptr<const UIImage> value);
  /// Removes both the name and the image.
  void ClearTexture();
  bool HasTexture() const { return image != nullptr || !textureName.empty(); }

  /// The part of the picture drawn, as fractions (0, 0, 1, 1 by default).
  Rect UVRect() const { return uvRect; }
  void SetUVRect(Rect value) { uvRect = value; }

  /// Bumped whenever the name or the image changes (the renderer re-uploads against it).
  unsigned Revision() const { return revision; }

  bool IsDrawable() const override { return true; }

 private:
  std::string textureName;
  std::shared_ptr<const UIImage> image;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  unsigned revision = 0;
};

}  // namespace sv
