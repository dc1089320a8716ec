/*
 * Builds this run's ads from the checked list and the cached copy, and picks out cache files that
 * those ads no longer use. Cached ads are matched by position within their slot, not by letter or
 * id, so inserting an entry can make the ones after it count as new. A single new entry resets the
 * rotation of all slots.
 */
#include "houseads/AdListMerge.h"

#include "houseads/AdNames.h"
#include "houseads/IASAdSize.h"
#include "houseads/InstalledGames.h"
#include "platform/core/Random.h"

namespace sv {
namespace {

void Fill(AdData& ad, const AdListEntry& entry, const AdListContext& context) {
  // The package name comes first because isSelf and isInstalled below are worked out from it.
  ad.packageName = context.googlePlay ? PackageNameFromStoreLink(entry.adurl) : entry.adurl;
  ad.hasAnimatedImage = context.animatedSupport && !entry.animated_imgurl.empty();
  const std::string& picture = ad.hasAnimatedImage ? entry.animated_imgurl : entry.imgurl;
  ad.imgUrl = UpgradeToHttps(picture);
  // Slot id "1a" with an animated picture ending in ".png" gives "1a_animated.png".
  ad.fileName = entry.slotid + (ad.hasAnimatedImage ? "_animated" : "") + PictureExtension(picture);
  ad.adUniqueId = entry.adid;
  // An empty bundle id would be found in every package name and mark all ads as the game itself,
  // hence the first test.
  ad.isSelf = !context.bundleId.empty() && ad.packageName.find(context.bundleId) != std::string::npos;
  ad.isActive = entry.active;
  ad.isInstalled = IsInstalledPackage(context.installedApps, ad.packageName);
  ad.adUrl = UpgradeToHttps(entry.adurl);
  ad.newUpdateTime = entry.updatetime;
}

}  // namespace

MergedAdList MergeAdList(const std::vector<AdListEntry>& entries, const AdJsonFileData* cached,
                         const AdListContext& context) {
  MergedAdList merged;
  for (IASAdSize size : AllIASAdSizes) merged.data.slotInts.push_back(AdSlotData{SlotNumber(size), {}, 0, 0});

  for (const AdListEntry& entry : entries) {
    AdSlotData* slot = merged.data.FindSlot(entry.slot.slotInt);
    if (!slot) continue;  // the list reader allows only the slots made above
    // A repeated slot id refills the ad made earlier, so letters stay unique within a slot and the
    // later entry wins.
    AdData* ad = slot->FindAd(entry.slot.slotChar);
    if (!ad) {
      slot->advert.emplace_back();
      ad = &slot->advert.back();
      ad->slotChar = entry.slot.slotChar;
    }
    Fill(*ad, entry, context);

    const size_t position = static_cast<size_t>(ad - slot->advert.data());
    const AdSlotData* cachedSlot = cached ? cached->FindSlot(slot->slotInt) : nullptr;
    const AdData* before =
        cachedSlot && position < cachedSlot->advert.size() ? &cachedSlot->advert[position] : nullptr;
    // A cached stamp of 100 still covers a list time of 100 but not 101. A stamp of 0 means no
    // picture was loaded, so the ad is new whatever the list says.
    if (before && before->fileName == ad->fileName && before->lastUpdated != 0 &&
        before->lastUpdated >= entry.updatetime) {
      ad->isTextureFileCached = before->isTextureFileCached;
      ad->lastUpdated = before->lastUpdated;
      slot->lastSlotId = cachedSlot->lastSlotId;
      slot->lastBackscreenId = cachedSlot->lastBackscreenId;
    } else {
      ad->isTextureFileCached = false;
      ad->lastUpdated = 0;
      merged.anyNew = true;
    }
  }

  if (merged.anyNew) {
    for (AdSlotData& slot : merged.data.slotInts) {
      const int count = static_cast<int>(slot.advert.size());
      slot.lastSlotId = count > 0 ? Random::Range(0, count - 1) : 0;
      // The extra positions start one after the main ad and wrap: with one ad, (0 + 1) % 1 is 0.
      // The count test avoids a modulo by zero for empty slots.
      slot.lastBackscreenId = count > 0 ? (slot.lastSlotId + 1) % count : 0;
    }
  }
  return merged;
}

std::vector<std::string> UnneededCacheFiles(const std::vector<std::string>& names, const AdJsonFileData& data) {
  std::vector<std::string> unneeded;
  for (const std::string& name : names) {
    if (!name.starts_with("IAS_")) continue;
    bool needed = false;
    const bool frame = name.find("_frame") != std::string::npos;
    for (const AdSlotData& slot : data.slotInts) {
      for (const AdData& ad : slot.advert) {
        // For "1a_animated.png" the text searched for is "IAS_1a_animated", which
        // "IAS_1a_animated_frame_3.png" contains.
        if (frame ? ad.hasAnimatedImage && name.find(PictureFileName(NameWithoutExtension(ad.fileName))) != std::string::npos
                  : name == PictureFileName(ad.fileName))
          needed = true;
      }
    }
    if (!needed) unneeded.push_back(name);
  }
  return unneeded;
}

}  // namespace sv
