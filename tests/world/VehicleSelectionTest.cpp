// The vehicle-selection screen of the running game: every roster vehicle on its card with its figures,
// its lock and what it still needs, the player's totals in the header, the select button's flash
// stopped on opening, and a locked card that keeps the player on the screen.

#include <climits>
#include <string>

#include "PlayedWorld.h"
#include "StoredRecords.h"
#include "missions/MissionController.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UIWidget.h"

namespace sv::test {
namespace {

// Fixture for the selection screen tests. Its helpers read what the player would see, going by
// object paths under the screen, so a renamed widget in the layout shows up here as a failed
// check. Cards are counted from 0 in the tests.
class VehicleSelection : public PlayedWorld {
 protected:
  /// In the city with the level's first job given up: the selection waits while a job runs.
  void EnterCityWithoutAJob() {
    EnterCity();
    MissionController::Instance->Lose(false);
    ASSERT_FALSE(MissionController::Instance->InMission());
  }
  /// From the HUD's selection button, as the player opens it.
  void OpenSelection() {
    EnterCityWithoutAJob();
    // The ASSERT macros return from the function they stand in, so these helpers have to return
    // void.
    ASSERT_TRUE(Click(BT::ShowBikeSelect));
    Frames(1);
    ASSERT_TRUE(Topmost(ScreenType::BikeSelect));
  }
  // Gives null when the card has no object at the path; an empty path stands for the card itself.
  GameObject* Part(int card, const std::string& path) const {
    GameObject* screen =
        ScreenManager::Instance->ScreenObj[static_cast<size_t>(ScreenType::BikeSelect)].Get();
    // The objects count from 1: card 4 with "Name" looks for "Vehicle5/Name", card 0 with an empty
    // path for "Vehicle1".
    Transform* t =
        screen->GetTransform().Find("Vehicle" + std::to_string(card + 1) + (path.empty() ? "" : "/" + path));
    return t ? &t->GetGameObject() : nullptr;
  }
  // A missing object or label comes back as a marker text, so the comparison fails and names the
  // path instead of following a null pointer.
  std::string Text(int card, const std::string& path) const {
    GameObject* go = Part(card, path);
    UILabel* label = go ? go->GetComponent<UILabel>() : nullptr;
    return label ? label->Text() : "<no label " + path + ">";
  }
  // Asks for the whole chain of parents, so a part left active under a hidden card counts as
  // hidden. A part that does not exist counts as hidden too.
  bool Shown(int card, const std::string& path = "") const {
    GameObject* go = Part(card, path);
    return go && go->ActiveInHierarchy();
  }
  // The totals label sits directly under the screen and belongs to no card. It has to exist, since
  // nothing on the way is checked for null.
  std::string Header() const {
    GameObject* screen =
        ScreenManager::Instance->ScreenObj[static_cast<size_t>(ScreenType::BikeSelect)].Get();
    return screen->GetTransform().Find("MilesDriven")->GetGameObject().GetComponent<UILabel>()->Text();
  }
  // A bar is filled by moving the right anchor of its inner widget, so the relative anchor is the
  // filled share, 0 for empty and 1 for full.
  float Fill(int card, const std::string& path) const {
    return Part(card, path)->GetComponent<UIWidget>()->GetAnchor(UIWidget::Side::Right).relative;
  }
};

struct CardCase {
  int card;
  const char* name;
  const char* speed;
  const char* water;
  bool locked;
  const char* hint;  // shown on the lock overlay
};

// PlayedWorld already brings the test base class, so only the parameter interface is added here.
class VehicleSelectionCards : public VehicleSelection, public ::testing::WithParamInterface<CardCase> {};

TEST_P(VehicleSelectionCards, EachVehicleShowsItsFiguresAndItsLock) {
  const CardCase& c = GetParam();
  Build();
  OpenSelection();
  EXPECT_EQ(Text(c.card, "Name"), std::string("[b]") + c.name + "[/b]");
  EXPECT_EQ(Text(c.card, "TopSpeedValue"), c.speed);
  EXPECT_EQ(Text(c.card, "WaterCapacityValue"), c.water);
  EXPECT_EQ(Text(c.card, "MileageValue"), "0.00 mi");
  // Locked cards are expected to hold this text as well; what marks them as locked is the overlay
  // and the missing background.
  EXPECT_EQ(Text(c.card, "BottomLabel"), "Unlocked! Tap to drive!");
  EXPECT_EQ(Shown(c.card, "LockOverlay"), c.locked);
  EXPECT_EQ(Shown(c.card, "BackgroundCar"), !c.locked);
  if (c.locked) {
    EXPECT_EQ(Text(c.card, "LockOverlay/UnlockMethodLabel"), c.hint);
  }
}

// Nothing has been driven or finished yet, so each hint names the full requirement. The cases are
// named by card number because a test name may not hold the spaces of a vehicle name.
INSTANTIATE_TEST_SUITE_P(ShippedRoster, VehicleSelectionCards,
                         ::testing::Values(CardCase{0, "City Ambulance", "30 MPH", "3000L", false, ""},
                                           CardCase{1, "Rescue Pickup", "28 MPH", "3000L", true,
                                                    "[b][33FF33]DRIVE 5.00 MILES[-][/b]"},
                                           CardCase{2, "Fire Engine", "24 MPH", "2250L", true,
                                                    "[b][33FF33]COMPLETE 10 JOBS[-][/b]"},
                                           CardCase{3, "Heavy Recovery Truck", "22 MPH", "3000L", true,
                                                    "[b][33FF33]PLAY FOR 02 Hours 00 Minutes[-][/b]"},
                                           CardCase{4, "Rapid Response Car", "40 MPH", "3000L", true,
                                                    "[b][33FF33]DRIVE 25.00 MILES[-][/b]"}),
                         [](const auto& info) { return "Card" + std::to_string(info.param.card); });

TEST_F(VehicleSelection, TheHeaderAndCardsReadTheStoredProgressAndCardsWithoutAVehicleAreHidden) {
  // The total and the distance of vehicle 0 are separate records. Both are stored before Build so
  // that the game finds them when it starts; 6.456 is shown rounded as 6.46.
  prefs->SetFloat(VehicleManager::DriveDistanceKey, 6.456f);
  prefs->SetFloat(VehicleManager::VehicleDistanceKey(0), 6.456f);
  AnalyticsStore progress;
  progress.TotalJobsCompleted = 12;
  StoreRecord(*prefs, progress);
  Build();
  OpenSelection();
  EXPECT_EQ(Header(),
            "[FFEE00][b]6.46[/b][-] total miles driven\n[sup][FFBB00]12[-] total jobs completed[/sup]");
  EXPECT_EQ(Text(0, "MileageValue"), "6.46 mi");
  // 6.46 miles unlock the pickup, 12 jobs the fire engine; 25 miles are still needed for the car.
  EXPECT_FALSE(Shown(1, "LockOverlay"));
  EXPECT_FALSE(Shown(2, "LockOverlay"));
  // 25 - 6.456 leaves 18.544, shown with two decimals.
  EXPECT_EQ(Text(4, "LockOverlay/UnlockMethodLabel"), "[b][33FF33]DRIVE 18.54 MILES[-][/b]");
  // The speed bar is full at 150 MPH, so 40 MPH fills about 0.267 of it; the water bar is full at
  // 3000L, and 2250L fills three quarters.
  EXPECT_NEAR(Fill(4, "TopSpeedBar/TopSpeedInnerBar"), 40.0f / 150.0f, 1e-5f);
  EXPECT_NEAR(Fill(2, "WaterBar/WaterCapacityInnerBar"), 0.75f, 1e-5f);
  // The shipped roster has six vehicles: the last two cards would select nothing.
  EXPECT_TRUE(Shown(5));
  EXPECT_FALSE(Shown(6));
  EXPECT_FALSE(Shown(7));
}

TEST_F(VehicleSelection, OpeningTheScreenStopsTheSelectButtonFlashing) {
  Build();
  EnterCityWithoutAJob();
  // Switched on by hand, so the check does not depend on what would start the flash in play.
  Game().SetIngameBikeSelectFlashState(true);
  UITweener* flash = Game().Hud.BikeSelectFlash.Get();
  ASSERT_NE(flash, nullptr);
  ASSERT_TRUE(flash->Enabled());
  ASSERT_TRUE(Click(BT::ShowBikeSelect));
  EXPECT_FALSE(flash->Enabled());
}

TEST_F(VehicleSelection, ALockedCardKeepsThePlayerOnTheScreenAndAnUnlockedOneDrives) {
  Build();
  OpenSelection();
  // The button numbers count from 1 like the card objects: SelectBike2 is card 1, still locked on
  // a new save, and SelectBike1 is vehicle 0.
  ASSERT_TRUE(Click(BT::SelectBike2));
  Frames(1);
  EXPECT_TRUE(Topmost(ScreenType::BikeSelect));
  EXPECT_EQ(Vehicles().ActiveVehicleId, 0);
  ASSERT_TRUE(Click(BT::SelectBike1));
  Frames(1);
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(Game().IsPaused());
}

TEST_F(VehicleSelection, AJobCountBelowZeroInTheSaveCountsAsNoJobs) {
  AnalyticsStore progress;
  // The lowest int is also the hardest case for the hint: 10 jobs less this count would be
  // 2147483658, more than an int can hold.
  progress.TotalJobsCompleted = INT_MIN;  // the save tool writes what it is given
  StoreRecord(*prefs, progress);
  // Listens from before Build, so a warning given while the save is loaded is counted too.
  LogCapture log;
  Build();
  OpenSelection();
  EXPECT_EQ(log.Count("stored count of completed jobs (-2147483648) is below zero"), 1);
  EXPECT_EQ(Text(2, "LockOverlay/UnlockMethodLabel"), "[b][33FF33]COMPLETE 10 JOBS[-][/b]");
  EXPECT_NE(Header().find("[FFBB00]0[-] total jobs"), std::string::npos);
  // The record itself has to be corrected, not just the figures on the screen.
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalJobsCompleted, 0)
      << "the record counts on from 0";
}

}  // namespace
}  // namespace sv::test
