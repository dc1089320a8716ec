/*
 * Converts colours to and from HSV and hex text. Both HSV directions divide the hue circle into
 * the same six sectors, with red at 0, green at 2 and blue at 4. Hex text is two digits per
 * channel; alpha may be read but is not written.
 */
#include "platform/math/Color.h"

#include <cmath>

namespace sv {

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
  const float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // A grey has no hue, and leaving here also keeps a zero delta out of the divisions below.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  if (max == rgb.r) {
    sector = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    sector = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    // For (0, 0.5, 1) this gives 4 + (0 - 0.5) / 1 = 3.5, so h is about 0.583, between cyan and
    // blue.
    sector = 4.0f + (rgb.r - rgb.g) / delta;
  }
  h = sector / 6.0f;
  // Red with more blue than green lands below 0: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps
  // to 0.917.
  if (h < 0.0f) h += 1.0f;
  if (h >= 1.0f) h -= 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  s = Mathf::Clamp01(s);
  Color c(v, v, v, 1.0f);
  if (s > 0.0f) {
    const float h6 = (h - std::floor(h)) * 6.0f;
    // For a tiny negative h the subtraction can round to exactly 1, making h6 equal 6. The clamp
    // keeps sector 5 with f = 1, which is red again.
    const int sector = Mathf::Clamp(static_cast<int>(h6), 0, 5);
    const float f = h6 - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0: c = {v, t, p}; break;
      case 1: c = {q, v, p}; break;
      case 2: c = {p, v, t}; break;
      case 3: c = {p, q, v}; break;
      case 4: c = {t, p, v}; break;
      default: c = {v, p, q}; break;
    }
  }
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Color::TryParseHex(std::string_view digits, Color& out) {
  if (digits.size() != 6 && digits.size() != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = HexDigit(digits[i]);
    const int lo = HexDigit(digits[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string Color::ToHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(6);
  for (float channel : {r, g, b}) {
    // 0.5 becomes 127.5, whose half goes to the even 128, printed as "80".
    const int byte = Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f);
    hex += kDigits[byte / 16];
    hex += kDigits[byte % 16];
  }
  return hex;
}

}  // namespace sv
