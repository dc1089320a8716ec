// Names taken from a feed: slot ids, package names, extensions, and the cache names they become.

#include "houseads/AdNames.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// The query and fragment are cut off first, the result is lower-cased, and at most eight
// characters follow the dot, so "ThisIsFarTooLong..." ends as ".thisisfa". A last dot with nothing
// usable after it gives an empty extension.
TEST(AdNamesTest, PictureExtensionsAreShortAndPlain) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://h/uploads/adverts/42/picture.png", ".png"},
      {"https://h/uploads/adverts/42/picture.JPG?v=3", ".jpg"},
      {"https://h/uploads/adverts/pic.v2.png#x", ".png"},
      {"https://h/uploads/adverts/a/b/c.gif\"", ".gif"},
      {"https://h/img/banner.webp", ".webp"},
      {"https://h/uploads/adverts/noextension", ""},
      {"https://h/uploads/adverts/x/../../../etc/passwd", ""},
      {"https://h/uploads/adverts/x/evil.png%2F..%2F..", ""},
      {"https://h/uploads/adverts/x/a.ThisIsFarTooLongToBeAnExtension", ".thisisfa"},
      {"https://h/uploads/adverts/x/a./", ""},
  };
  for (const auto& [url, extension] : cases) EXPECT_EQ(PictureExtension(url), extension) << url;
}

// The package ends at the next '&' or '?'. A link without an id parameter comes back whole, so the
// result is not always a package name.
TEST(AdNamesTest, StoreLinksGiveTheirPackage) {
  EXPECT_EQ(PackageNameFromStoreLink("https://play.google.com/store/apps/details?id=com.tamsel.fire&hl=en"),
            "com.tamsel.fire");
  EXPECT_EQ(PackageNameFromStoreLink("market://details?id=com.tamsel.tow?ref=1"), "com.tamsel.tow");
  EXPECT_EQ(PackageNameFromStoreLink("https://store.example/app/42"), "https://store.example/app/42");
}

// An http address inside a query belongs to the other site's link and must stay as it is.
TEST(AdNamesTest, OnlyALeadingHttpIsUpgraded) {
  EXPECT_EQ(UpgradeToHttps("http://cdn/a.png"), "https://cdn/a.png");
  EXPECT_EQ(UpgradeToHttps("https://cdn/a.png"), "https://cdn/a.png");
  EXPECT_EQ(UpgradeToHttps("https://cdn/r?to=http://x"), "https://cdn/r?to=http://x");
}

TEST(AdNamesTest, CacheNamesStayInsideTheFolder) {
  for (const char* good : {"IAS_1a.png", "IAS_2b_animated_frame_12.png", "IAS_1a.png.part"})
    EXPECT_TRUE(IsSafeCacheName(good)) << good;
  // Refused are the empty name, separators of either kind, a leading dot, a space and non-ASCII
  // bytes.
  for (const char* bad : {"", "../IAS_1a.png", "IAS_../x", "/etc/passwd", "a/b", ".hidden", "IAS_1a\\x", "IAS_ a",
                          "IAS_\xC3\xA9.png"})
    EXPECT_FALSE(IsSafeCacheName(bad)) << bad;
  // Every character here is plain, yet the name is refused.
  EXPECT_FALSE(IsSafeCacheName(std::string(97, 'a')));
}

// The extension is cut before the frame number is added, and a name without one, like "2b", is
// used whole.
TEST(AdNamesTest, FrameFilesAreNamedAfterThePictureWithoutItsExtension) {
  EXPECT_EQ(PictureFileName("1a_animated.png"), "IAS_1a_animated.png");
  EXPECT_EQ(FrameFileName("1a_animated.png", 3), "IAS_1a_animated_frame_3.png");
  EXPECT_EQ(FrameFileName("2b", 1), "IAS_2b_frame_1.png");
}

}  // namespace
}  // namespace sv
