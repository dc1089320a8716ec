/*
 * Turns scrambled record text into printable ASCII and back. Escape goes from UTF-16 through UTF-8
 * bytes to "+" and "%xx" forms, and Unescape walks the same path in reverse with its own strict
 * UTF-8 decoder. Scramble works apart from both, on UTF-16 units in place, so a caller that
 * scrambles and then escapes has to unescape before scrambling again. No state is kept between
 * calls.
 */
#include "persistence/RecordScrambler.h"

namespace sv {
namespace {

// Both '%' (0x25) and '+' (0x2B) have to stay in this list: Unescape gives them a meaning, so a
// literal one written bare would come back as something else. Space is absent because Escape
// handles it before asking.
bool NeedsPercent(unsigned char b) {
  if (b < 0x20 || b > 0x7E) return true;
  switch (b) {
    case 0x40:
    case 0x26:
    case 0x3B:
    case 0x3A:
    case 0x3C:
    case 0x3E:
    case 0x3D:
    case 0x3F:
    case 0x22:
    case 0x27:
    case 0x2F:
    case 0x5C:
    case 0x21:
    case 0x23:
    case 0x25:
    case 0x2B:
    case 0x24:
    case 0x2C:
    case 0x7B:
    case 0x7D:
    case 0x7C:
    case 0x5E:
    case 0x5B:
    case 0x5D:
    case 0x60: return true;
    default: return false;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A high surrogate followed by a low one is a single code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600. The extra step of i keeps the low half from being read again
    // as a lone surrogate.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
      length = 1, cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, cp = b0 & 0x07, minimum = 0x10000;
    }
    // A length of 0 marks a byte that cannot start a sequence, such as a stray continuation byte
    // or 0xC0. The size test comes first so the loop below does not read past a truncated end.
    bool ok = length > 0 && i + length <= bytes.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 a three-byte
    // sequence must reach. After a failure one byte is skipped, so decoding picks up again at the
    // next possible lead byte.
    ok = ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!ok) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += length;
  }
  return out;
}

}  // namespace

void RecordScrambler::Scramble(std::u16string& text, std::u16string_view key, int iterationLimit) {
  const size_t length = text.size();
  const size_t limit = static_cast<size_t>(iterationLimit > 0 ? iterationLimit : 1);
  // With a limit of 500, 499 characters give stride 1 and all are changed, while 1200 give stride
  // 2 and 600 changes at positions 0, 2, up to 1198. Integer division lets the count exceed the
  // limit. Empty text takes stride 1 and count 0.
  const size_t stride = length < limit ? 1 : length / limit;
  const size_t count = length / stride;
  for (size_t k = 0; k < count; ++k) {
    const size_t p = k * stride;
    text[p] = static_cast<char16_t>(text[p] ^ key[p % key.size()]);
  }
}

std::string RecordScrambler::Escape(std::u16string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : ToUtf8(text)) {
    if (b == 0x20) {
      out += '+';
    } else if (NeedsPercent(b)) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::u16string RecordScrambler::Unescape(std::string_view stored) {
  std::string bytes;
  bytes.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c == '+') {
      // A plus sign that belonged to the text arrives as "%2b", so a bare one can only stand for a
      // space in Escape's output.
      bytes += ' ';
    } else if (c == '%' && i + 2 < stored.size() && HexValue(stored[i + 1]) >= 0 &&
               HexValue(stored[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(stored[i + 1]) * 16 + HexValue(stored[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return FromUtf8(bytes);
}

}  // namespace sv
