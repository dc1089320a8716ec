// Stored values the game cannot use, written by the save tool or by hand, are refused with one line
// and a usable value instead, in the running game.

#include "PlayedWorld.h"
#include "StoredRecords.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

class UnusableSave : public PlayedWorld {};

TEST_F(UnusableSave, AnUnknownControlMethodGivesTheJoystickAndIsPutRight) {
  SettingsStore settings;
  settings.ControlMethod = static_cast<ControlMethods>(7);
  StoreRecord(*prefs, settings);
  LogCapture log;
  Build();
  EnterCity();
  EXPECT_EQ(log.Count("the stored control method 7 is not one the game knows"), 1);
  GameObject* joystick = Game().Hud.ButtonControlsContainer.Get();
  GameObject* tilt = Game().Hud.TiltControlsContainer.Get();
  ASSERT_NE(joystick, nullptr);
  ASSERT_NE(tilt, nullptr);
  EXPECT_TRUE(joystick->ActiveInHierarchy()) << "the player has something to steer with";
  EXPECT_FALSE(tilt->ActiveSelf());
  EXPECT_EQ(StoredRecord<SettingsStore>(*prefs).ControlMethod, ControlMethods::Joystick);
}

}  // namespace
}  // namespace sv::test
