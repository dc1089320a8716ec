#pragma once
// A mesh vertex as the renderer uploads it: 28 bytes where floats throughout take 48. The position
// and uv stay exact; the normal keeps 10 bits a component and the colour 8 bits a channel (0..1).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

struct CompactVertex {
  float x = 0, y = 0, z = 0;
  /// Signed normalised 10:10:10:2, x in the low bits (OpenGL's GL_INT_2_10_10_10_REV).
  uint32_t normal = 0;
  uint8_t rgba[4] = {255, 255, 255, 255};
  float u = 0, v = 0;

  static CompactVertex Make(Vector3 position, Vector3 normal, Color color, Vector2 uv) {
    CompactVertex out;
    out.x = position.x;
    out.y = position.y;
    out.z = position.z;
    out.SetNormal(normal);
    out.SetColor(color);
    out.u = uv.x;
    out.v = uv.y;
    return out;
  }

  Vector3 Position() const { return {x, y, z}; }
  Vector2 Uv() const { return {u, v}; }
  void SetNormal(Vector3 n) { normal = Bits(n.x) | (Bits(n.y) << 10) | (Bits(n.z) << 20); }
  Vector3 Normal() const { return {Signed(normal), Signed(normal >> 10), Signed(normal >> 20)}; }
  void SetColor(Color c) {
    rgba[0] = Unit(c.r);
    rgba[1] = Unit(c.g);
    rgba[2] = Unit(c.b);
    rgba[3] = Unit(c.a);
  }
  Color GetColor() const { return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f}; }

 private:
  static uint32_t Bits(float v) {
    return static_cast<uint32_t>(static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f))) & 0x3FFu;
  }
  static float Signed(uint32_t bits) {
    int v = static_cast<int>(bits & 0x3FFu);
    if (v >= 512) v -= 1024;
    return std::max(static_cast<float>(v) / 511.0f, -1.0f);
  }
  static uint8_t Unit(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};
static_assert(sizeof(CompactVertex) == 28);

}  // namespace sv
