/*
 * Wraps a decoded picture for the tiles, taking over its pixel buffer by move.
 */
#include "houseads/IASTextureData.h"

namespace sv {

std::shared_ptr<const UIImage> MakeAdTexture(Image image) {
  auto texture = std::make_shared<UIImage>();
  texture->width = image.Width;
  texture->height = image.Height;
  texture->rgba = std::move(image.Rgba);
  return texture;
}

}  // namespace sv
