/*
 * Feeds a clock label fixed local times and checks the text it shows after a frame. The component
 * takes its time from a replaceable function, so the results do not depend on the machine's clock
 * or time zone, and it writes to the label on the same object.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "screens/DisplayCameraTimeInfo.h"

namespace sv {
namespace {

// Converts calendar values to tm's own counting, years from 1900 and months from 0: March 2027
// becomes 127 and 2. Weekday, day of the year and the daylight flag stay zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

struct TimeCase {
  std::tm when;
  const char* text;
};

class TimeLabel : public ::testing::TestWithParam<TimeCase> {};

// The test program runs in the C locale, whose long time pattern is 24-hour "HH:mm:ss".
TEST_P(TimeLabel, ShowsTheDateDayFirstAndTheTimeOnTheNextLine) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Clock");
  auto* label = go->AddComponent<UILabel>();
  auto* info = go->AddComponent<DisplayCameraTimeInfo>();
  const std::tm when = GetParam().when;
  info->LocalTime = [when] { return when; };
  scene.Frame(0.02f);
  EXPECT_EQ(label->Text(), GetParam().text);
}

// Day and month differ in the first two cases, so swapped fields would show; small values check
// the leading zeros.
INSTANTIATE_TEST_SUITE_P(Times, TimeLabel,
                         ::testing::Values(TimeCase{At(2027, 3, 5, 14, 7, 9), "05/03/2027\n14:07:09"},
                                           TimeCase{At(1999, 12, 31, 23, 59, 59), "31/12/1999\n23:59:59"},
                                           TimeCase{At(2030, 1, 1, 0, 0, 0), "01/01/2030\n00:00:00"}),
                         [](const auto& i) { return sv::test::ParamName(i.param.text); });

TEST(TimeLabel, FollowsTheClockEveryFrame) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Clock");
  auto* label = go->AddComponent<UILabel>();
  auto* info = go->AddComponent<DisplayCameraTimeInfo>();
  int seconds = 0;
  // Captures by reference, so changing seconds between frames moves the clock on.
  info->LocalTime = [&seconds] { return At(2027, 6, 1, 8, 0, seconds); };
  scene.Frame(0.02f);
  EXPECT_EQ(label->Text(), "01/06/2027\n08:00:00");
  seconds = 42;
  scene.Frame(0.02f);
  EXPECT_EQ(label->Text(), "01/06/2027\n08:00:42");
}

}  // namespace
}  // namespace sv
