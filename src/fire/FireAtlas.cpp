#include "fire/FireAtlas.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRoot.h"

namespace sv {

namespace {


/// A `size`-texel square picture; `shade(u, v)` gives the colour at u, v in -1..1 (v up), sampled
/// 3 x 3 times a texel for smooth edges.
template <class F>
UIImage Picture(int size, F shade) {
  UIImage image;
  image.width = image.height = size;
  image.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      Color sum(0, 0, 0, 0);
      for (int s = 0; s < 9; ++s) {
        const float u = (static_cast<float>(col) + (static_cast<float>(s % 3) + 0.5f) / 3.0f) / size * 2.0f - 1.0f;
        const float v = 1.0f - (static_cast<float>(row) + (static_cast<float>(s / 3) + 0.5f) / 3.0f) / size * 2.0f;
        const Color c = shade(u, v);
        // Colours are summed weighted by their cover, so edges do not darken.
        sum = sum + Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
      }
      uint8_t* p = &image.rgba[(static_cast<size_t>(row) * size + col) * 4];
      const float a = sum.a / 9.0f;
      const float inv = sum.a > 0.0f ? 1.0f / sum.a : 0.0f;
      const float channels[4] = {sum.r * inv, sum.g * inv, sum.b * inv, a};
      for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(channels[k]) * 255.0f));
    }
  return image;
}

/// A flame: a teardrop narrowing to a point at the top, orange outside, yellow in its heart.
Color Flame(float u, float v) {
  // Width of the flame at height v (v from -0.9 at the foot to 0.95 at the tip).
  auto halfWidth = [](float height, float scale) {
    const float t = (height + 0.9f) / 1.85f;  // 0 at the foot, 1 at the tip
    if (t < 0.0f || t > 1.0f) return -1.0f;
    return scale * std::sqrt(std::max(0.0f, t)) * (1.0f - t) * 1.9f;
  };
  const float outer = halfWidth(v, 0.95f);
  const float inner = halfWidth(v + 0.3f, 0.5f);
  const float sway = 0.12f * std::sin(v * 3.0f);
  if (outer <= 0.0f || std::fabs(u - sway) > outer) return Color(0, 0, 0, 0);
  if (inner > 0.0f && std::fabs(u - sway * 0.5f) < inner) return Color(1.0f, 0.86f, 0.25f, 1.0f);
  return Color(1.0f, 0.42f, 0.08f, 1.0f);
}

/// An arrow pointing up: a triangle head on a shaft.
Color Arrow(float u, float v) {
  const bool head = v >= 0.05f && v <= 0.9f && std::fabs(u) <= (0.9f - v) * 0.85f;
  const bool shaft = v >= -0.85f && v < 0.1f && std::fabs(u) <= 0.22f;
  return head || shaft ? Color::white() : Color(1, 1, 1, 0);
}

/// A drop of water: a circle below, tapering to a point above.
Color Drop(float u, float v) {
  const float r = 0.55f, cy = -0.3f;
  const bool round = u * u + (v - cy) * (v - cy) <= r * r;
  const bool point = v >= cy && v <= 0.9f && std::fabs(u) <= r * (0.9f - v) / (0.9f - cy);
  return round || point ? Color::white() : Color(1, 1, 1, 0);
}

}  // namespace

const AtlasBuilder::Result& FireAtlas::Get() {
  static const AtlasBuilder::Result atlas = [] {
    AtlasBuilder builder;
    builder.Add("fire_1f525", Picture(96, Flame));
    builder.Add("Arrow", Picture(96, Arrow));
    builder.Add("Drop", Picture(64, Drop));
    return builder.Build(std::string(AtlasName), std::string(TextureName));
  }();
  return atlas;
}

void FireAtlas::Install(UIRoot& root, Scene& scene) {
  const AtlasBuilder::Result& atlas = Get();
  if (!root.FindAtlas(AtlasName)) root.AddAtlas(atlas.atlas);
  if (Renderer* renderer = scene.GetSystem<Renderer>()) renderer->SetTexture(std::string(TextureName), atlas.image);
}

}  // namespace sv
