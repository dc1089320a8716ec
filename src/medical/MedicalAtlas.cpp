#include "medical/MedicalAtlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRoot.h"

namespace sv {
namespace {

// A picture from a coverage function of the point (x, y), y up from the bottom edge, in texels; 4 x 4
// samples a texel smooth the edges. `cover` gives the opacity there, 0..1.
template <class F>
UIImage Draw(int width, int height, Color color, F cover) {
  UIImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      float sum = 0.0f;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          sum += cover(static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                       static_cast<float>(height - row) - (static_cast<float>(sy) + 0.5f) / 4.0f);
      uint8_t* p = &image.rgba[(static_cast<size_t>(row) * width + col) * 4];
      p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.r) * 255.0f));
      p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.g) * 255.0f));
      p[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.b) * 255.0f));
      p[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(color.a * sum / 16.0f) * 255.0f));
    }
  return image;
}

/// Within `radius` of the segment a-b (a capsule).
bool InCapsule(float x, float y, float ax, float ay, float bx, float by, float radius) {
  const float dx = bx - ax, dy = by - ay;
  const float length2 = dx * dx + dy * dy;
  const float t = length2 > 0.0f ? Mathf::Clamp01(((x - ax) * dx + (y - ay) * dy) / length2) : 0.0f;
  const float px = ax + t * dx - x, py = ay + t * dy - y;
  return px * px + py * py <= radius * radius;
}

/// Inside the rounded box [x0, x1] x [y0, y1] with corner radius r.
bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float qx = std::max({x0 + r - x, x - (x1 - r), 0.0f});
  const float qy = std::max({y0 + r - y, y - (y1 - r), 0.0f});
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
}

UIImage Heart() {
  return Draw(128, 112, Color(1.0f, 0.35f, 0.45f), [](float x, float y) {
    // (u² + v² − 1)³ − u² v³ ≤ 0 is the classic heart curve.
    const float u = (x - 64.0f) / 46.0f, v = (y - 51.0f) / 46.0f;
    const float a = u * u + v * v - 1.0f;
    return a * a * a - u * u * v * v * v <= 0.0f ? 1.0f : 0.0f;
  });
}

UIImage Hand() {
  // A pointing hand, finger up: palm, index finger, thumb and the folded fingers' knuckles.
  return Draw(64, 64, Color::white(), [](float x, float y) {
    const bool palm = InRoundedBox(x, y, 18.0f, 4.0f, 48.0f, 32.0f, 7.0f);
    const bool finger = InCapsule(x, y, 24.0f, 28.0f, 24.0f, 58.0f, 5.5f);
    const bool thumb = InCapsule(x, y, 19.0f, 16.0f, 8.0f, 28.0f, 5.0f);
    const bool knuckles = InCapsule(x, y, 33.0f, 32.0f, 44.0f, 32.0f, 4.5f);
    return palm || finger || thumb || knuckles ? 1.0f : 0.0f;
  });
}

UIImage Arrow() {
  // A triangle pointing along +x.
  return Draw(48, 48, Color::white(), [](float x, float y) {
    const float half = 20.0f * (1.0f - (x - 6.0f) / 36.0f);
    return x >= 6.0f && x <= 42.0f && std::fabs(y - 24.0f) <= half ? 1.0f : 0.0f;
  });
}

/// Three stacked segments, the lowest `filled` of them solid, the rest faint.
UIImage Charger(int filled) {
  return Draw(40, 120, Color::white(), [filled](float x, float y) {
    for (int i = 0; i < 3; ++i) {
      const float y0 = 4.0f + static_cast<float>(i) * 39.0f;
      if (InRoundedBox(x, y, 4.0f, y0, 36.0f, y0 + 33.0f, 6.0f)) return i < filled ? 1.0f : 0.25f;
    }
    return 0.0f;
  });
}

/// A disc, or a ring `ring` texels wide, with a texel of margin so the edge is never cut.
UIImage Disc(int size, float ring) {
  return Draw(size, size, Color::white(), [size, ring](float x, float y) {
    const float c = static_cast<float>(size) * 0.5f;
    const float r = std::hypot(x - c, y - c);
    return r <= c - 1.0f && (ring <= 0.0f || r >= c - 1.0f - ring) ? 1.0f : 0.0f;
  });
}

/// A speaker with sound waves, or crossed out.
UIImage Speaker(bool muted) {
  return Draw(64, 64, Color::white(), [muted](float x, float y) {
    const bool box = x >= 8.0f && x <= 20.0f && y >= 24.0f && y <= 40.0f;
    const float flare = 8.0f + 12.0f * Mathf::Clamp01((x - 20.0f) / 14.0f);
    const bool cone = x >= 20.0f && x <= 34.0f && std::fabs(y - 32.0f) <= flare;
    if (box || cone) return 1.0f;
    if (muted)
      return InCapsule(x, y, 41.0f, 23.0f, 57.0f, 41.0f, 3.0f) ||
                     InCapsule(x, y, 41.0f, 41.0f, 57.0f, 23.0f, 3.0f)
                 ? 1.0f
                 : 0.0f;
    const float dx = x - 34.0f, dy = y - 32.0f;
    const float r = std::hypot(dx, dy);
    const bool ahead = dx > 0.0f && std::fabs(dy) < dx * 1.1f;
    return ahead && (std::fabs(r - 12.0f) <= 2.5f || std::fabs(r - 22.0f) <= 2.5f) ? 1.0f : 0.0f;
  });
}

}  // namespace

const AtlasBuilder::Result& MedicalAtlas::Get() {
  static const AtlasBuilder::Result atlas = [] {
    AtlasBuilder builder;
    builder.Add("Panel", AtlasBuilder::RoundedRect(48, 48, 14), 16, 16, 16, 16);
    builder.Add("Bar", AtlasBuilder::RoundedRect(32, 16, 8), 8, 8, 8, 8);
    builder.Add("Circle", Disc(96, 0.0f));
    builder.Add("Ring", Disc(96, 8.0f));
    builder.Add("Heart", Heart());
    builder.Add("Hand", Hand());
    builder.Add("Arrow", Arrow());
    for (int i = 0; i <= 3; ++i) builder.Add("Charger" + std::to_string(i), Charger(i));
    builder.Add("audio", Speaker(false));
    builder.Add("mute-sound", Speaker(true));
    return builder.Build(std::string(AtlasName), std::string(TextureName));
  }();
  return atlas;
}

void MedicalAtlas::Install(UIRoot& root, Scene& scene) {
  const AtlasBuilder::Result& atlas = Get();
  if (!root.FindAtlas(AtlasName)) root.AddAtlas(atlas.atlas);
  // Handing over the same picture again uploads nothing new.
  if (Renderer* renderer = scene.GetSystem<Renderer>())
    renderer->SetTexture(std::string(TextureName), atlas.image);
}

}  // namespace sv
