#pragma once
// Linear RGBA colour, components nominally in [0, 1] (HDR values above 1 are allowed).

#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace sv {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  /// The engine's warm yellow (1, 0.92, 0.016), not pure (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  /// Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  /// Largest of r, g, b.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  /// Componentwise, t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  /// Hue, saturation and value, each in [0, 1] (hue 0 is red, 1/3 green, 2/3 blue); alpha is ignored.
  static void RGBToHSV(Color rgb, float& h, float& s, float& v);
  /// Opaque colour from hue, saturation and value; h wraps, s is clamped to [0, 1]. With `hdr` false
  /// the channels are clamped to [0, 1]; with it true a value above 1 gives channels above 1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  /// Parses "RRGGBB" or "RRGGBBAA" (hex digits of either case, nothing else). On failure `out` is left
  /// untouched and false is returned.
  static bool TryParseHex(std::string_view sixOrEightHexDigits, Color& out);
  /// "RRGGBB" in uppercase, each channel clamped to [0, 1] and rounded to 0..255.
  std::string ToHex() const;

  /// Approximate: the squared distance of the four channels is below 1e-10, like the vectors.
  constexpr bool operator==(Color o) const {
    const float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
  }
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
/// Componentwise (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
constexpr Color operator*(float f, Color x) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
constexpr Color operator/(Color x, float f) { return {x.r / f, x.g / f, x.b / f, x.a / f}; }

}  // namespace sv
