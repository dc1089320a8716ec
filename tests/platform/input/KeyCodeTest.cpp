/*
 * Checks the lookup between key names and key codes in both directions, and pins some of the code
 * numbers. Names match in any case but must otherwise be exact.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyCode.h"

namespace sv {
namespace {

TEST(InputKeyCode, NamesFindTheirKeys) {
  struct Case {
    std::string_view name;
    KeyCode key;
  };
  const Case cases[] = {
      {"w", KeyCode::W},
      {"W", KeyCode::W},
      {"7", KeyCode::Alpha7},
      {"up", KeyCode::UpArrow},
      {"left shift", KeyCode::LeftShift},
      {"Left Shift", KeyCode::LeftShift},
      {"escape", KeyCode::Escape},
      {"return", KeyCode::Return},
      {"enter", KeyCode::KeypadEnter},
      {"[4]", KeyCode::Keypad4},
      {"f12", KeyCode::F12},
      {"space", KeyCode::Space},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must stop here on a miss, because the next line dereferences the optional.
    ASSERT_TRUE(KeyFromName(c.name).has_value());
    EXPECT_EQ(*KeyFromName(c.name), c.key);
  }
}

TEST(InputKeyCode, UnknownNamesFindNothing) {
  for (std::string_view name : {"", "shift", "leftshift", "ww", "f16", "joystick button 0"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KeyFromName(name).has_value());
  }
}

TEST(InputKeyCode, EveryNamedCodeRoundTripsAndCodesKeepTheirNumbers) {
  int named = 0;
  for (int code = 0; code < kKeyCodeLimit; ++code) {
    const std::string_view name = KeyName(static_cast<KeyCode>(code));
    if (name.empty()) continue;
    ++named;
    // This also shows that no two codes share a name: the lookup can return only one of them, and
    // the other would fail.
    ASSERT_EQ(KeyFromName(name), static_cast<KeyCode>(code)) << name;
  }
  // Guards against an empty name table, with which the loop would skip every code and pass.
  EXPECT_GT(named, 100);
  // Content files store these numbers, so they must never move.
  EXPECT_EQ(static_cast<int>(KeyCode::A), 'a');
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
  EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
  EXPECT_EQ(static_cast<int>(KeyCode::LeftShift), 304);
  EXPECT_EQ(KeyName(static_cast<KeyCode>(10)), "");
}

}  // namespace
}  // namespace sv
