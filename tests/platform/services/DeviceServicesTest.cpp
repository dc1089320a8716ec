/*
 * Calls the static device services and reads their effect from captured log lines, a presenter
 * callback or a counter.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/DeviceServices.h"

namespace sv {
namespace {

TEST(DeviceServices, SystemToastsGoToThePresenterOrElseTheLog) {
  LogCapture log;
  SystemToast::Show("Controller connected!");
  EXPECT_TRUE(log.Contains("toast: Controller connected!"));
  std::string shown;
  SystemToast::SetPresenter([&](std::string_view text) { shown = text; });
  SystemToast::Show("Hello");
  // Must run before the test ends, because the presenter captures the local variable shown by
  // reference.
  SystemToast::SetPresenter(nullptr);
  EXPECT_EQ(shown, "Hello");
  EXPECT_FALSE(log.Contains("toast: Hello"));
}

TEST(DeviceServices, AnalyticsEventsAreLoggedWithTheirParameters) {
  LogCapture log;
  Analytics::Event("TVBuildWarning", {{"seconds", "2"}});
  EXPECT_TRUE(log.Contains("analytics: TVBuildWarning seconds=2"));
}

TEST(DeviceServices, HapticsAreCountedAndExplainedOnce) {
  LogCapture log;
  // The counter is static and may already have moved, so only the difference is checked.
  const int64_t before = Haptics::PulseCount();
  Haptics::Pulse();
  Haptics::Pulse();
  EXPECT_EQ(Haptics::PulseCount(), before + 2);
  // Zero is accepted too, since an earlier pulse may have used up the one explanation.
  EXPECT_LE(log.Count("no vibration"), 1);
}

TEST(DeviceServices, OnlyWebAddressesAreOpened) {
  LogCapture log;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b", "-h", ""}) {
    EXPECT_FALSE(ExternalLinks::OpenUrl(bad)) << bad;
  }
  // One line per refused string, including the empty one.
  EXPECT_EQ(log.Count("not a web address"), 6);
}

}  // namespace
}  // namespace sv
