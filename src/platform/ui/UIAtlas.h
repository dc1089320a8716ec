#pragma once
// A sprite atlas: one texture and the named rectangles cut from it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"

namespace sv {

struct UISpriteData {
  std::string name;
  /// Region of the atlas texture in texels, y down from the top-left corner as image files store it.
  int x = 0, y = 0, width = 0, height = 0;
  /// Nine-slice borders in texels (left, right, top, bottom); zero for plain sprites.
  int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
};

class UIAtlas {
 public:
  UIAtlas() = default;
  /// `textureName` names the picture the renderer loads; its size is in texels.
  UIAtlas(std::string name, std::string textureName, int textureWidth, int textureHeight);

  const std::string& Name() const { return name; }
  const std::string& TextureName() const { return textureName; }
  int TextureWidth() const { return textureWidth; }
  int TextureHeight() const { return textureHeight; }

  /// Adds or replaces a sprite. A region outside the texture or with no area is refused with a log line.
  bool AddSprite(UISpriteData sprite);
  const UISpriteData* GetSprite(std::string_view spriteName) const;
  std::vector<std::string> SpriteNames() const;

 private:
  std::string name;
  std::string textureName;
  int textureWidth = 0;
  int textureHeight = 0;
  std::map<std::string, UISpriteData, std::less<>> sprites;
};

}  // namespace sv
