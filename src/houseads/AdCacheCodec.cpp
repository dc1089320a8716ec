/*
 * Turns the ad data into Base64-wrapped JSON text and back. Writing and reading list the same keys
 * by hand, so a field added on one side needs its counterpart on the other and a higher
 * CacheVersion. Reading first undoes the Base64, then parses the JSON within fixed limits,
 * checking each value's type and range on the way into the result. A failure in either stage comes
 * back as a result value with empty data.
 */
#include "houseads/AdCacheCodec.h"

#include <limits>

#include "houseads/AdListDocument.h"
#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/serialization/Base64.h"

namespace sv {
namespace {

// Bumped whenever the layout changes: an older cache then reads as "format has changed".
constexpr int CacheVersion = 1;
constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int Int32Min = std::numeric_limits<int32_t>::min();
constexpr int Int32Max = std::numeric_limits<int32_t>::max();

// isTextureReady, isDownloading and adTextureId are left out because they describe pictures held
// in memory by the current run; Decode leaves them at the defaults in AdData.
ContentNode Encode(const AdData& ad) {
  ContentNode node = ContentNode::Object();
  node.Set("adUniqueId", ad.adUniqueId)
      .Set("slotChar", static_cast<int>(ad.slotChar))
      .Set("fileName", ad.fileName)
      .Set("hasAnimatedImage", ad.hasAnimatedImage)
      .Set("isTextureFileCached", ad.isTextureFileCached)
      .Set("isInstalled", ad.isInstalled)
      .Set("isSelf", ad.isSelf)
      .Set("isActive", ad.isActive)
      .Set("lastUpdated", ad.lastUpdated)
      .Set("newUpdateTime", ad.newUpdateTime)
      .Set("imgUrl", ad.imgUrl)
      .Set("adUrl", ad.adUrl)
      .Set("packageName", ad.packageName);
  return node;
}

// The address limit of 2048 also bounds the file and package names read through here.
std::string Text(const ContentValue& v) {
  std::string text = v.String();
  if (text.size() > MaxAdUrlLength) v.Fail("too long");
  return text;
}

AdData Decode(const ContentValue& v) {
  AdData ad;
  ad.adUniqueId = v["adUniqueId"].Int(Int32Min, Int32Max);
  // The letter is stored as its character code, 'b' as 98, and the range 0 to 0xFFFF keeps the
  // cast from dropping bits.
  ad.slotChar = static_cast<char16_t>(v["slotChar"].Int(0, 0xFFFF));
  ad.fileName = Text(v["fileName"]);
  ad.hasAnimatedImage = v["hasAnimatedImage"].Bool();
  ad.isTextureFileCached = v["isTextureFileCached"].Bool();
  ad.isInstalled = v["isInstalled"].Bool();
  ad.isSelf = v["isSelf"].Bool();
  ad.isActive = v["isActive"].Bool();
  ad.lastUpdated = v["lastUpdated"].Int64(Int64Min, Int64Max);
  ad.newUpdateTime = v["newUpdateTime"].Int64(Int64Min, Int64Max);
  ad.imgUrl = Text(v["imgUrl"]);
  ad.adUrl = Text(v["adUrl"]);
  ad.packageName = Text(v["packageName"]);
  return ad;
}

}  // namespace

std::string EncodeAdCache(const AdJsonFileData& data) {
  ContentNode slots = ContentNode::Array();
  for (const AdSlotData& slot : data.slotInts) {
    ContentNode adverts = ContentNode::Array();
    for (const AdData& ad : slot.advert) adverts.Push(Encode(ad));
    ContentNode node = ContentNode::Object();
    node.Set("slotInt", slot.slotInt)
        .Set("lastSlotId", slot.lastSlotId)
        .Set("lastBackscreenId", slot.lastBackscreenId)
        .Set("advert", std::move(adverts));
    slots.Push(std::move(node));
  }
  ContentNode root = ContentNode::Object();
  root.Set("version", CacheVersion).Set("slotInts", std::move(slots));
  const std::string json = root.Dump(-1);
  return Base64::Encode({reinterpret_cast<const uint8_t*>(json.data()), json.size()});
}

AdCacheLoad DecodeAdCache(std::string_view text) {
  AdCacheLoad load;
  Expected<std::vector<uint8_t>> bytes = Base64::Decode(text);
  if (!bytes) {
    load.result = AdCacheLoad::Result::Corrupt;
    load.reason = bytes.Error();
    return load;
  }
  // This is only a view into the decoded bytes, so `bytes` must stay alive until ReadContent
  // returns.
  const std::string_view json(reinterpret_cast<const char*>(bytes.Value().data()), bytes.Value().size());
  ContentLimits limits;
  limits.MaxBytes = 4u << 20;
  limits.MaxDepth = 8;
  // The largest cache accepted below, 16 slots of 128 ads with 13 fields each, has 26,624 ad
  // fields, well within this limit.
  limits.MaxValues = 100000;
  const std::string error = ReadContent(json, "IASAdvertData", [&](const ContentValue& root) {
    // With equal bounds only the current version passes, and it is checked before any field whose
    // meaning may differ.
    root["version"].Int(CacheVersion, CacheVersion);
    for (const ContentValue& slotValue : root["slotInts"].Items(0, 16)) {
      AdSlotData slot;
      slot.slotInt = slotValue["slotInt"].Int(Int32Min, Int32Max);
      slot.lastSlotId = slotValue["lastSlotId"].Int(Int32Min, Int32Max);
      slot.lastBackscreenId = slotValue["lastBackscreenId"].Int(Int32Min, Int32Max);
      for (const ContentValue& ad : slotValue["advert"].Items(0, MaxAdListEntries)) slot.advert.push_back(Decode(ad));
      load.data.slotInts.push_back(std::move(slot));
    }
  }, limits);
  if (!error.empty()) {
    load.result = AdCacheLoad::Result::FormatChanged;
    load.reason = error;
    // Slots read before the failing one are already in the result, so they are dropped rather than
    // returned as a partial cache.
    load.data = {};
  }
  return load;
}

}  // namespace sv
