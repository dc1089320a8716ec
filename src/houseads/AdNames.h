#pragma once
// The names house adverts are known by: slot ids, package names from store links, and the cache file
// names derived from a feed. A feed is outside input, so every name that reaches the disk is reduced
// to a small safe alphabet here and checked again before use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

/// A slot id split into its slot number and ad letter ("2b" and "b2" are slot 2, letter 'b').
struct SlotId {
  int32_t slotInt = 0;
  char16_t slotChar = 0;
};

/// Why a slot id did not split.
enum class SlotIdFault { None, SlotInt, SlotChar };

/// The digits give the slot number (a positive 32-bit number), everything else must be exactly one
/// ASCII letter. On failure `fault` says which part did not parse.
std::optional<SlotId> ParseSlotId(std::string_view slotid, SlotIdFault* fault = nullptr);

/// "http://" at the start becomes "https://"; any other address is returned as it is.
std::string UpgradeToHttps(std::string_view url);

/// The value of the store link's "id=" parameter, up to the next "&" or "?" (Google Play links); the
/// whole link when it has none.
std::string PackageNameFromStoreLink(std::string_view adurl);

/// The picture's extension, "." and up to 8 letters or digits (lower-cased), from the last "." of the
/// last path part after "/uploads/adverts/" (or of the whole address), ending at a "?", "#" or quote;
/// "" when there is none.
std::string PictureExtension(std::string_view imgurl);

/// Cache names: letters, digits, "_", "-" and "."; no leading "."; no ".."; at most 96 characters.
bool IsSafeCacheName(std::string_view name);

/// "IAS_" + fileName.
std::string PictureFileName(std::string_view fileName);
/// fileName without its extension ("1a_animated.png" → "1a_animated").
std::string NameWithoutExtension(std::string_view fileName);
/// "IAS_" + name without extension + "_frame_" + n + ".png", n from 1.
std::string FrameFileName(std::string_view fileName, int n);

/// True when `n` is a power of two (1, 2, 4, ...).
bool IsPowerOfTwo(int n);

}  // namespace sv
