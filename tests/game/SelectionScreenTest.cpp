// The vehicle-selection screen: the header, each card's figures and bars, the unlock hints, the lock
// overlay, and the flashing select button stopped when the screen opens.

#include "game/BikeSelectUpdater.h"
#include "game/DisplayMilesDriven.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UILabel.h"
#include "vehicles/VehicleFormat.h"
#include "vehicles/VehicleGameFixture.h"

namespace sv::test {
namespace {

// Tests call Build once, set the driving totals on the vehicles object and then call Open, which
// is what brings the new figures onto the cards. Anything the game must know at start, such as a
// HUD reference, is assigned before Build.
class SelectionScreen : public VehicleGame {
 protected:
  GameObject* screen = nullptr;
  BikeSelectUpdater* updater = nullptr;
  UILabel* header = nullptr;
  std::vector<BikeSelection> cards;
  // Both run parallel to the cards: index i is the lock overlay or the picture of roster entry i.
  std::vector<GameObject*> overlays, pictures;
  UIWidget* frame = nullptr;

  UILabel* Label(GameObject* parent, const std::string& name) {
    return game.scene.CreateGameObject(name, &parent->GetTransform())->AddComponent<UILabel>();
  }
  // The bar starts anchored across the whole frame, with its right edge at relative 1. Filling it
  // means moving that right anchor, which Fill reads back.
  UIWidget* Bar(GameObject* parent, const std::string& name) {
    auto* bar = game.scene.CreateGameObject(name, &parent->GetTransform())->AddComponent<UIWidget>();
    bar->SetAnchors(frame, 0.0f, 0.0f, 1.0f, 1.0f);
    return bar;
  }

  /// The screen object, inactive, with one card per roster entry.
  void Build(const std::vector<VehicleRosterEntry>& roster) {
    screen = game.Screen(ScreenManager::ScreenType::BikeSelect);
    frame = game.scene.CreateGameObject("Frame", &screen->GetTransform())->AddComponent<UIWidget>();
    // The expected fills are fractions of the frame, so they do not depend on this size.
    frame->SetSize(300.0f, 40.0f);
    header = Label(screen, "Header");
    for (size_t i = 0; i < roster.size(); ++i) {
      GameObject* card = game.scene.CreateGameObject("Card" + std::to_string(i), &screen->GetTransform());
      BikeSelection c;
      c.UnlockMethodLabel = Label(card, "Unlock");
      c.BottomLabel = Label(card, "Bottom");
      overlays.push_back(game.scene.CreateGameObject("Lock", &card->GetTransform()));
      pictures.push_back(game.scene.CreateGameObject("Picture", &card->GetTransform()));
      c.LockOverlay = overlays.back();
      c.BackgroundCar = pictures.back();
      c.TopSpeedValue = Label(card, "Speed");
      c.WaterCapacityValue = Label(card, "Water");
      c.MileageValue = Label(card, "Mileage");
      c.TopSpeedInnerBar = Bar(card, "SpeedBar");
      c.WaterCapacityInnerBar = Bar(card, "WaterBar");
      cards.push_back(c);
    }
    updater = screen->AddComponent<BikeSelectUpdater>();
    updater->MilesDrivenLabel = header;
    // Copies the card structs, but both copies refer to the same widgets, so tests can read
    // results through their own list.
    updater->BikeOptions = cards;
    // Comes last, so the updater has its header and cards before the game starts.
    Start(roster);
  }
  void Open() { game.screenManager->SetScreen(ScreenManager::ScreenType::BikeSelect, true); }
  std::string Text(const Ref<UILabel>& l) { return l->Text(); }
  float Fill(const Ref<UIWidget>& w) { return w->GetAnchor(UIWidget::Side::Right).relative; }
};

// The last three arguments are the unlock requirements: miles, jobs and hours. Zero means no
// requirement of that kind, and a card with three zeros is open from the beginning. Water is a
// fraction of a full tank, where 1.0 is displayed as 3000L.
VehicleRosterEntry Card(std::string name, float limit, float water, float miles, int jobs, float hours) {
  VehicleRosterEntry e = Entry(std::move(name));
  e.Tuning.ForwardSpeedLimit = limit;
  e.WaterCapacity = water;
  e.MilesNeeded = miles;
  e.JobsNeeded = jobs;
  e.HoursNeeded = hours;
  return e;
}

// The first card has no requirement, the next three each miss a different one, and the last has
// already met its time requirement. One opening therefore covers each form of the hint.
TEST_F(SelectionScreen, HeaderCardsAndHints) {
  Build({Card("Ambulance", 36.4f, 1.0f, 0, 0, 0), Card("Pickup", 30.0f, 0.5f, 10, 0, 0),
         Card("Engine", 24.0f, 0.75f, 0, 20, 0), Card("Truck", 22.0f, 1.0f, 0, 0, 2),
         Card("Tender", 26.0f, 1.0f, 0, 0, 0.25f)});
  // The hints show what is left, not the full requirement: 10 - 3.456 gives 6.54 miles, 20 - 12
  // gives 8 jobs, and 2 hours less the 30 minutes driven gives 1 hour 30.
  vehicles->TotalDriveDistance = 3.456f;
  vehicles->SetTotalJobsCompleted(12);
  vehicles->TotalDriveTime = 30.0f * 60.0f;
  vehicles->Vehicles[0].Mileage = 2.005f;
  Open();

  EXPECT_EQ(header->Text(),
            "[FFEE00][b]3.46[/b][-] total miles driven\n[sup][FFBB00]12[-] total jobs completed[/sup]");
  EXPECT_EQ(Text(cards[0].TopSpeedValue), "36 MPH");
  // The bar is measured against 150, so 36.4 fills about 24 percent of it; the text beside it
  // shows the speed as a whole number.
  EXPECT_NEAR(Fill(cards[0].TopSpeedInnerBar), 36.4f / 150.0f, 1e-6f);
  EXPECT_EQ(Text(cards[0].WaterCapacityValue), "3000L");
  EXPECT_FLOAT_EQ(Fill(cards[0].WaterCapacityInnerBar), 1.0f);
  EXPECT_EQ(Text(cards[1].WaterCapacityValue), "1500L");
  EXPECT_EQ(Text(cards[2].WaterCapacityValue), "2250L");
  EXPECT_EQ(Text(cards[1].MileageValue), "0.00 mi");
  EXPECT_EQ(Text(cards[0].BottomLabel), "Unlocked! Tap to drive!");

  EXPECT_EQ(Text(cards[1].UnlockMethodLabel), "[b][33FF33]DRIVE 6.54 MILES[-][/b]");
  EXPECT_EQ(Text(cards[2].UnlockMethodLabel), "[b][33FF33]COMPLETE 8 JOBS[-][/b]");
  EXPECT_EQ(Text(cards[3].UnlockMethodLabel), "[b][33FF33]PLAY FOR 01 Hours 30 Minutes[-][/b]");
  EXPECT_EQ(Text(cards[4].UnlockMethodLabel), "[b][33FF33]Locked![-][/b]");  // time already enough

  // The last card needs 0.25 hours, or 15 minutes, and 30 have been driven, so it is open even
  // though its hint text reads "Locked!". The overlay and the picture carry the lock state and are
  // always opposites.
  const bool locked[] = {false, true, true, true, false};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(overlays[i]->ActiveSelf(), locked[i]) << i;
    EXPECT_EQ(pictures[i]->ActiveSelf(), !locked[i]) << i;
  }
}

// Thirty hours is 108000 s and 12475 s are driven, leaving 95525 s. The hours must not wrap at 24,
// which would show 02, and the spare 5 seconds are dropped.
TEST_F(SelectionScreen, RemainingTimeOfADayOrMoreKeepsItsWholeHours) {
  Build({Card("Ambulance", 30, 1, 0, 0, 0), Card("Veteran", 30, 1, 0, 0, 30)});
  vehicles->TotalDriveTime = 3.5f * 3600.0f - 125.0f;  // 26 h 32 min 5 s to go
  Open();
  EXPECT_EQ(Text(cards[1].UnlockMethodLabel), "[b][33FF33]PLAY FOR 26 Hours 32 Minutes[-][/b]");
}

TEST_F(SelectionScreen, OpeningStopsTheFlashingSelectButton) {
  GameObject* button = game.scene.CreateGameObject("BikeSelectButton");
  auto* flash = button->AddComponent<TweenColor>();
  // Assigned before Build because Build starts the game.
  game.game->Hud.BikeSelectFlash = flash;
  Build({Card("Ambulance", 30, 1, 0, 0, 0)});
  game.game->SetIngameBikeSelectFlashState(true);
  // Makes sure the flash is really running; otherwise the final check would pass without Open
  // doing anything.
  ASSERT_TRUE(flash->Enabled());
  Open();
  EXPECT_FALSE(flash->Enabled());
}

// Leaving for the in-game screen makes the second Open a real reopening. The total has grown from
// 0 to 12 miles by then, past the 10 needed, so the distance hint disappears and the overlay is
// switched off.
TEST_F(SelectionScreen, FiguresAreRefreshedEachTimeItOpens) {
  Build({Card("Ambulance", 30, 1, 0, 0, 0), Card("Pickup", 30, 1, 10, 0, 0)});
  Open();
  EXPECT_EQ(Text(cards[1].UnlockMethodLabel), "[b][33FF33]DRIVE 10.00 MILES[-][/b]");
  game.screenManager->SetScreen(ScreenManager::ScreenType::Ingame, true);
  vehicles->TotalDriveDistance = 12.0f;
  Open();
  EXPECT_EQ(Text(cards[1].UnlockMethodLabel), "[b][33FF33]Locked![-][/b]");
  EXPECT_FALSE(overlays[1]->ActiveSelf());
}

// This label keeps 3.456 as it is and writes 12 without decimals, whereas the selection screen's
// header rounds the same distance to 3.46.
TEST(VehicleTexts, MilesDrivenLabelUsesTheShortestNumbers) {
  EXPECT_EQ(DisplayMilesDriven::Text(3.456f, 0.5f),
            "[FFEE00][b]3.456[/b][-] total miles driven\n[sup][FFBB00]0.5[-] this session[/sup]");
  EXPECT_EQ(DisplayMilesDriven::Text(12.0f, 0.0f),
            "[FFEE00][b]12[/b][-] total miles driven\n[sup][FFBB00]0[-] this session[/sup]");
}

// Partial minutes are cut off, never rounded up: 59 s gives 00 minutes and 7199.9 s stays at
// 01:59. Hours are padded to two digits but may grow wider, as 360060 s gives 100 hours and 1
// minute. Negative times count as zero.
TEST(VehicleTexts, HoursAndMinutes) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{5400, "01 Hours 30 Minutes"},
               {59, "00 Hours 00 Minutes"},
               {3600 * 100 + 60, "100 Hours 01 Minutes"},
               {-30, "00 Hours 00 Minutes"},
               {7199.9, "01 Hours 59 Minutes"}};
  for (const auto& c : cases) EXPECT_EQ(FormatHoursMinutes(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace sv::test
