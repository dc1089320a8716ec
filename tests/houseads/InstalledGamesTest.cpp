// The installed-games list from the device's package lists.

#include "houseads/InstalledGames.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// Both lists become one list in argument order, first list before second.
TEST(InstalledGamesTest, ListsAreJoinedTrimmedSplitAndLowerCased) {
  // The first list ends in a comma, so joining the two must not leave an empty entry between
  // "com.tamsel.tow" and "com.dorvanegames.bus".
  EXPECT_EQ(ParseInstalledApps(" com.tamsel.Fire, com.tamsel.tow,", "com.dorvanegames.Bus,"),
            (std::vector<std::string>{"com.tamsel.fire", "com.tamsel.tow", "com.dorvanegames.bus"}));
  EXPECT_EQ(ParseInstalledApps(",", "com.dorvanegames.bus,,x ,"), (std::vector<std::string>{"com.dorvanegames.bus", "x"}));
  EXPECT_TRUE(ParseInstalledApps("", "").empty()) << "a desktop has no installed apps";
  EXPECT_TRUE(ParseInstalledApps("  ", " ").empty());
}

TEST(InstalledGamesTest, APackageCountsWhenAnEntryIsInItsName) {
  const std::vector<std::string> apps = {"com.tamsel.fire"};
  // The match ignores case and accepts extra text: "com.tamsel.fire" lies inside the lower-cased
  // "com.tamsel.fire.free".
  EXPECT_TRUE(IsInstalledPackage(apps, "COM.TAMSEL.FIRE.free"));
  EXPECT_FALSE(IsInstalledPackage(apps, "com.tamsel.tow"));
  EXPECT_FALSE(IsInstalledPackage({}, "com.tamsel.fire"));
}

}  // namespace
}  // namespace sv
