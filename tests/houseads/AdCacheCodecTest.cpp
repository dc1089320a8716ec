// The cache kept under "IASAdvertData": what is written reads back, and what cannot be read says why.

#include "houseads/AdCacheCodec.h"

#include <gtest/gtest.h>

#include "platform/serialization/Base64.h"

namespace sv {
namespace {

// Wraps raw text in valid Base64, so a case built with it gets past that step and is judged on its
// content.
std::string Base64Of(const std::string& text) {
  return Base64::Encode({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(AdCacheCodecTest, WhatIsWrittenReadsBackWithNoPictureLoaded) {
  AdJsonFileData data;
  AdSlotData slot;
  slot.slotInt = 2;
  slot.lastSlotId = -97;
  slot.lastBackscreenId = 3;
  AdData ad;
  ad.adUniqueId = 77;
  ad.slotChar = u'c';
  ad.fileName = "2c_animated.png";
  ad.hasAnimatedImage = ad.isTextureFileCached = ad.isActive = true;
  ad.isTextureReady = ad.isDownloading = true;  // run-time only
  // Reading back -1 instead of this 5 shows that a texture id does not outlive the run that made
  // it.
  ad.adTextureId = 5;
  // Too large for 32 bits, so a narrowed time would not read back equal.
  ad.lastUpdated = 1700000000999;
  ad.newUpdateTime = -4;
  ad.imgUrl = "https://cdn/p.png";
  // The quotes here and the non-ASCII letter in the package name need correct escaping and UTF-8
  // to survive the round trip.
  ad.adUrl = "https://store/\"quoted\"";
  ad.packageName = "com.tamsel.ü";
  slot.advert.push_back(ad);
  data.slotInts.push_back(slot);

  const AdCacheLoad load = DecodeAdCache(EncodeAdCache(data));
  ASSERT_EQ(load.result, AdCacheLoad::Result::Loaded) << load.reason;
  // Stops the test on a wrong count, because the next line indexes the first slot.
  ASSERT_EQ(load.data.slotInts.size(), 1u);
  const AdSlotData& back = load.data.slotInts[0];
  EXPECT_EQ(back.slotInt, 2);
  EXPECT_EQ(back.lastSlotId, -97);
  EXPECT_EQ(back.lastBackscreenId, 3);
  const AdData& got = back.advert.at(0);
  EXPECT_EQ(got.adUniqueId, 77);
  EXPECT_EQ(got.slotChar, u'c');
  EXPECT_EQ(got.fileName, ad.fileName);
  EXPECT_TRUE(got.hasAnimatedImage && got.isTextureFileCached && got.isActive);
  EXPECT_FALSE(got.isTextureReady || got.isDownloading || got.isSelf || got.isInstalled);
  EXPECT_EQ(got.adTextureId, -1);
  EXPECT_EQ(got.lastUpdated, ad.lastUpdated);
  EXPECT_EQ(got.newUpdateTime, -4);
  EXPECT_EQ(got.adUrl, ad.adUrl);
  EXPECT_EQ(got.packageName, ad.packageName);
}

TEST(AdCacheCodecTest, UnreadableCachesSayWhy) {
  // Text that is not Base64 is Corrupt. Text that decodes but does not hold the expected document
  // is FormatChanged, as below: a version of 0, an array as the root, a string where slotInt needs
  // a number, and bytes that are not JSON.
  EXPECT_EQ(DecodeAdCache("not base64!").result, AdCacheLoad::Result::Corrupt);
  EXPECT_FALSE(DecodeAdCache("not base64!").reason.empty());
  for (const std::string& json : {std::string("{\"version\": 0, \"slotInts\": []}"), std::string("[]"),
                                  std::string("{\"version\": 1, \"slotInts\": [{\"slotInt\": \"1\"}]}"),
                                  std::string("\x89PNG binary")}) {
    const AdCacheLoad load = DecodeAdCache(Base64Of(json));
    EXPECT_EQ(load.result, AdCacheLoad::Result::FormatChanged) << json;
    // A refused cache hands over no slots, so a caller cannot pick up half of it.
    EXPECT_TRUE(load.data.slotInts.empty());
  }
}

}  // namespace
}  // namespace sv
