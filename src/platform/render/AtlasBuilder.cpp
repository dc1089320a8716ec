/*
 * Collects pictures with their nine-slice borders, then packs them into one square picture and
 * records where each one landed. Add only stores entries; Build settles the positions first and
 * copies pixels afterwards, and it leaves the entries as they were. The static makers draw shapes
 * that can be passed to Add: each gives a signed distance function to Shape, which turns it into
 * texels.
 */
#include "platform/render/AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace sv {

namespace {

constexpr int kPadding = 1;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Pixels covered by a shape given its signed distance (negative inside) at each texel centre.
template <class F>
UIImage Shape(int width, int height, Color color, F distance) {
  UIImage image;
  image.width = std::max(1, width);
  image.height = std::max(1, height);
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // The edge is a ramp one texel wide: distance 0 gives half coverage, 0.5 inside gives full
      // and 0.5 outside gives none.
      const float coverage =
          Mathf::Clamp01(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = Byte(color.r);
      p[1] = Byte(color.g);
      p[2] = Byte(color.b);
      p[3] = Byte(color.a * coverage);
    }
  return image;
}

}  // namespace

bool AtlasBuilder::Add(std::string name, const UIImage& image, int borderLeft, int borderRight, int borderTop,
                       int borderBottom) {
  if (!image.IsValid()) {
    Log::Warning("render: atlas picture \"" + name + "\" has no valid pixels; left out");
    return false;
  }
  entries.push_back({std::move(name), image, {borderLeft, borderRight, borderTop, borderBottom}});
  return true;
}

AtlasBuilder::Result AtlasBuilder::Build(const std::string& atlasName, const std::string& textureName) const {
  // Tallest first onto shelves; grow the square until everything fits or the size limit is reached.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The first picture on a shelf is its tallest, so later ones never raise it. Equal heights keep
  // the order they were added in.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return entries[a].image.height > entries[b].image.height; });
  struct Place {
    int x = -1, y = -1;
  };
  std::vector<Place> places(entries.size());
  int size = 64;
  // Each size starts over and rewrites every place; a picture that fails is reset to -1, so no
  // position from a smaller try survives.
  for (;; size *= 2) {
    int x = 0, y = 0, shelf = 0;
    bool all = true;
    for (size_t i : order) {
      const int w = entries[i].image.width + 2 * kPadding, h = entries[i].image.height + 2 * kPadding;
      if (w > size || h > size) {
        places[i] = {};
        all = false;
        continue;
      }
      if (x + w > size) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      if (y + h > size) {
        places[i] = {};
        all = false;
        continue;
      }
      // The place is the first picture texel, inside the padding: a 30 x 20 picture takes a 32 x
      // 22 cell, and in the corner its place is (1, 1).
      places[i] = {x + kPadding, y + kPadding};
      x += w;
      shelf = std::max(shelf, h);
    }
    if (all || size >= 4096) break;
  }

  Result result;
  result.image = std::make_shared<UIImage>();
  result.image->width = size;
  result.image->height = size;
  result.image->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  result.atlas = UIAtlas(atlasName, textureName, size, size);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (places[i].x < 0) {
      Log::Warning("render: sprite \"" + e.name + "\" does not fit atlas \"" + atlasName + "\"");
      continue;
    }
    for (int row = 0; row < e.image.height; ++row)
      std::copy_n(&e.image.rgba[static_cast<size_t>(row) * e.image.width * 4],
                  static_cast<size_t>(e.image.width) * 4,
                  &result.image->rgba[(static_cast<size_t>(places[i].y + row) * size + places[i].x) * 4]);
    UISpriteData sprite;
    sprite.name = e.name;
    sprite.x = places[i].x;
    sprite.y = places[i].y;
    sprite.width = e.image.width;
    sprite.height = e.image.height;
    sprite.borderLeft = e.borders[0];
    sprite.borderRight = e.borders[1];
    sprite.borderTop = e.borders[2];
    sprite.borderBottom = e.borders[3];
    result.atlas.AddSprite(sprite);
  }
  return result;
}

UIImage AtlasBuilder::RoundedRect(int width, int height, int radius, Color color) {
  const float hw = static_cast<float>(width) * 0.5f, hh = static_cast<float>(height) * 0.5f;
  const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(hw, hh));
  // Measures from a rectangle shrunk by r on each side, then takes r off. For 8 x 8 with radius 2,
  // the corner texel centre (0.5, 0.5) has qx = qy = 1.5, so the distance is about 2.12 - 2 = 0.12
  // and coverage about 0.38.
  return Shape(width, height, color, [=](float x, float y) {
    const float qx = std::abs(x - hw) - (hw - r), qy = std::abs(y - hh) - (hh - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
  });
}

UIImage AtlasBuilder::Circle(int diameter, int ringWidth, Color color) {
  const float c = static_cast<float>(diameter) * 0.5f;
  return Shape(diameter, diameter, color, [=](float x, float y) {
    const float d = std::hypot(x - c, y - c) - c;
    if (ringWidth <= 0) return d;
    // Folds the disc's distance around the middle of the ring, which lies inside the outer edge:
    // diameter 32 with ringWidth 4 fills radii 12 to 16.
    return std::abs(d + static_cast<float>(ringWidth) * 0.5f) - static_cast<float>(ringWidth) * 0.5f;
  });
}

UIImage AtlasBuilder::Solid(int width, int height, Color color) {
  return Shape(width, height, color, [](float, float) { return -1.0f; });
}

}  // namespace sv
