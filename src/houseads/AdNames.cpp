/*
 * Stateless string helpers that turn feed text into slot ids, package names and cache file names.
 * The extension found here is joined to a slot id by the merge to form an ad's fileName, from
 * which the picture and frame file names are then built. Characters are classed by explicit ASCII
 * ranges, so the locale has no say in what passes.
 */
#include "houseads/AdNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sv {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }

}  // namespace

std::optional<SlotId> ParseSlotId(std::string_view slotid, SlotIdFault* fault) {
  std::string digits, rest;
  // Digits are collected wherever they stand, so "1a2" reads as slot 12, letter 'a'. A minus sign
  // lands in the rest and fails the one-letter test.
  for (char c : slotid) (IsAsciiDigit(c) ? digits : rest) += c;
  SlotIdFault found = SlotIdFault::None;
  int32_t number = 0;
  // A number too large for 32 bits, such as 2147483648, sets the error and is reported as SlotInt.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    found = SlotIdFault::SlotInt;
  else if (rest.size() != 1 || !IsAsciiLetter(rest[0]))
    found = SlotIdFault::SlotChar;
  if (fault) *fault = found;
  if (found != SlotIdFault::None) return std::nullopt;
  return SlotId{number, static_cast<char16_t>(rest[0])};
}

std::string UpgradeToHttps(std::string_view url) {
  if (url.starts_with("http://")) return "https://" + std::string(url.substr(7));
  return std::string(url);
}

std::string PackageNameFromStoreLink(std::string_view adurl) {
  const size_t at = adurl.find("id=");
  if (at == std::string_view::npos) return std::string(adurl);
  std::string_view value = adurl.substr(at + 3);
  // Without a delimiter the search gives npos and the whole remainder is kept;
  // "id=com.example.game&x=1" yields "com.example.game".
  value = value.substr(0, value.find_first_of("&?"));
  return std::string(value);
}

std::string PictureExtension(std::string_view imgurl) {
  constexpr std::string_view uploads = "/uploads/adverts/";
  std::string_view path = imgurl;
  if (const size_t at = path.find(uploads); at != std::string_view::npos) path = path.substr(at + uploads.size());
  // The query is cut before the last slash and dot are sought, since it may contain both:
  // "Banner.PNG?v=1.2" gives ".png".
  path = path.substr(0, path.find_first_of("?#\"'"));
  if (const size_t slash = path.find_last_of('/'); slash != std::string_view::npos) path = path.substr(slash + 1);
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return "";
  std::string extension = ".";
  for (char c : path.substr(dot + 1)) {
    // The size includes the leading dot, so the loop stops once eight characters have been added.
    if (!IsAsciiAlnum(c) || extension.size() > 8) break;
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension.size() > 1 ? extension : "";
}

bool IsSafeCacheName(std::string_view name) {
  if (name.empty() || name.size() > 96 || name.front() == '.' || name.find("..") != std::string_view::npos)
    return false;
  // Slashes are outside this alphabet, so an accepted name is a single path part.
  return std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.'; });
}

std::string PictureFileName(std::string_view fileName) { return "IAS_" + std::string(fileName); }

std::string NameWithoutExtension(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string FrameFileName(std::string_view fileName, int n) {
  return "IAS_" + NameWithoutExtension(fileName) + "_frame_" + std::to_string(n) + ".png";
}

// n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test, so
// it is excluded first.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace sv
