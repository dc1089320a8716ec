#pragma once
// The house-advert data kept between runs: the ads of each slot with what is known of their pictures,
// and where each slot's rotation stands.

#include <cstdint>
#include <string>
#include <vector>

namespace sv {

struct AdData {
  /// The server's id of the ad, used in reports.
  int32_t adUniqueId = 0;
  /// The ad's letter within its slot ('a' is the first position).
  char16_t slotChar = 0;
  /// The picture's cache name without the "IAS_" prefix (slot id, "_animated" when animated, extension).
  std::string fileName;
  bool hasAnimatedImage = false;
  bool isTextureFileCached = false;
  bool isTextureReady = false;
  bool isInstalled = false;
  bool isSelf = false;
  bool isActive = false;
  bool isDownloading = false;
  /// Server time stamps: of the picture loaded last, and of the ad in the newest list.
  int64_t lastUpdated = 0;
  int64_t newUpdateTime = 0;
  /// Picture address (https), store link, and the advertised game's package name.
  std::string imgUrl;
  std::string adUrl;
  std::string packageName;
  /// Index of the loaded picture in the manager's list, -1 while none is loaded.
  int32_t adTextureId = -1;
};

struct AdSlotData {
  int32_t slotInt = 0;
  std::vector<AdData> advert;
  /// Index of the ad shown last in the main position; may be negative when none was found.
  int32_t lastSlotId = 0;
  /// Index the extra positions start from.
  int32_t lastBackscreenId = 0;

  AdData* FindAd(char16_t letter);
};

struct AdJsonFileData {
  std::vector<AdSlotData> slotInts;

  AdSlotData* FindSlot(int32_t slotInt);
  const AdSlotData* FindSlot(int32_t slotInt) const;
};

}  // namespace sv
