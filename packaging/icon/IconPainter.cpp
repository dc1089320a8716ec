#include "IconPainter.h"

#include <algorithm>
#include <cmath>

namespace sv {
namespace {

struct Rgba {
  float r, g, b, a;
};

// Signed distance to a box centred at (cx, cy) with half sizes (hx, hy) and corner radius `radius`;
// negative inside. Coordinates are fractions of the icon, y down.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float radius) {
  const float qx = std::fabs(x - cx) - hx + radius;
  const float qy = std::fabs(y - cy) - hy + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool InBox(float x, float y, float left, float top, float right, float bottom, float radius = 0.0f) {
  return RoundedBox(x, y, (left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2,
                    radius) < 0.0f;
}

bool InCircle(float x, float y, float cx, float cy, float radius) {
  return std::hypot(x - cx, y - cy) < radius;
}

// The colour at one sample, the topmost shape winning.
Rgba Sample(float x, float y) {
  const Rgba white{0.97f, 0.97f, 0.95f, 1}, red{0.86f, 0.10f, 0.12f, 1}, glass{0.55f, 0.78f, 0.95f, 1};
  const Rgba tyre{0.12f, 0.12f, 0.14f, 1}, hub{0.70f, 0.72f, 0.75f, 1};
  const Rgba blueLight{0.20f, 0.55f, 1.0f, 1}, redLight{1.0f, 0.25f, 0.20f, 1};
  if (InCircle(x, y, 0.31f, 0.73f, 0.030f) || InCircle(x, y, 0.72f, 0.73f, 0.030f)) return hub;
  if (InCircle(x, y, 0.31f, 0.73f, 0.075f) || InCircle(x, y, 0.72f, 0.73f, 0.075f)) return tyre;
  // The red cross on the box.
  if (InBox(x, y, 0.355f, 0.415f, 0.425f, 0.605f) || InBox(x, y, 0.295f, 0.475f, 0.485f, 0.545f)) return red;
  // Cab window, with the windscreen's slope.
  if (InBox(x, y, 0.715f, 0.47f, 0.80f, 0.55f, 0.01f) && y > 0.47f + (x - 0.77f) * 1.2f) return glass;
  if (InBox(x, y, 0.14f, 0.625f, 0.88f, 0.655f)) return red;  // the stripe along the side
  const bool box = InBox(x, y, 0.14f, 0.36f, 0.70f, 0.72f, 0.03f);
  const bool cab = InBox(x, y, 0.68f, 0.44f, 0.88f, 0.72f, 0.03f) && y > 0.44f + (x - 0.80f) * 1.4f;
  if (box || cab) return white;
  if (InBox(x, y, 0.33f, 0.31f, 0.42f, 0.36f, 0.012f)) return blueLight;
  if (InBox(x, y, 0.42f, 0.31f, 0.51f, 0.36f, 0.012f)) return redLight;
  // The tile: a rounded square, lighter at the top.
  if (InBox(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.18f)) {
    const float t = y;
    return {0.12f - 0.06f * t, 0.36f - 0.18f * t, 0.80f - 0.32f * t, 1};
  }
  return {0, 0, 0, 0};
}

}  // namespace

std::vector<uint8_t> PaintIcon(int size) {
  size = std::clamp(size, 16, 1024);
  constexpr int kSamples = 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = Sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                    static_cast<float>(size),
                                (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                    static_cast<float>(size));
          // Averaged premultiplied, so transparent samples do not darken the edge.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      uint8_t* out =
          &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      const auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      out[0] = a > 0 ? byte(r / a) : 0;
      out[1] = a > 0 ? byte(g / a) : 0;
      out[2] = a > 0 ? byte(b / a) : 0;
      out[3] = byte(a / (kSamples * kSamples));
    }
  }
  return pixels;
}

}  // namespace sv
