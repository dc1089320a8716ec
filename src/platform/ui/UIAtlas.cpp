/*
 * Keeps the table of named regions of one texture. AddSprite checks a region against the texture
 * size given at construction, so lookups only return regions that passed.
 */
#include "platform/ui/UIAtlas.h"

#include "platform/core/Log.h"

namespace sv {

UIAtlas::UIAtlas(std::string atlasName, std::string texture, int texWidth, int texHeight)
    : name(std::move(atlasName)),
      textureName(std::move(texture)),
      textureWidth(texWidth),
      textureHeight(texHeight) {}

bool UIAtlas::AddSprite(UISpriteData sprite) {
  // A region may touch the edge: x 96 with width 32 fits a 128 wide texture, x 97 does not.
  const bool outside = sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.width > textureWidth ||
                       sprite.y + sprite.height > textureHeight;
  if (sprite.name.empty() || sprite.width <= 0 || sprite.height <= 0 || outside) {
    Log::Warning("ui: atlas \"" + name + "\" refuses sprite \"" + sprite.name + "\": region " +
                 std::to_string(sprite.x) + "," + std::to_string(sprite.y) + " " +
                 std::to_string(sprite.width) + "x" + std::to_string(sprite.height) + " does not fit the " +
                 std::to_string(textureWidth) + "x" + std::to_string(textureHeight) + " texture");
    return false;
  }
  // The name is copied first because the sprite that holds it is moved into the map.
  std::string key = sprite.name;
  sprites.insert_or_assign(std::move(key), std::move(sprite));
  return true;
}

// The pointer refers to the map's own entry, so adding other sprites leaves it valid.
const UISpriteData* UIAtlas::GetSprite(std::string_view spriteName) const {
  auto it = sprites.find(spriteName);
  return it == sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> UIAtlas::SpriteNames() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : sprites) out.push_back(key);
  return out;
}

}  // namespace sv
