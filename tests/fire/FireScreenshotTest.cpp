// A fire job drawn by the software renderer: the fire engine parked on Wellington Way by the burning
// building, first with the fires alone, then with its monitor spraying them. The frames must show
// the flames (bright orange), and then the water's stream, which the fires alone do not.

#include <filesystem>
#include <vector>

#include "FireGameFixture.h"

namespace sv::test {
namespace {

class FireScreenshotTest : public FireGameFixture {
 protected:
  FireScreenshotTest() : FireGameFixture(true) {}

  /// Pixels of the 3D view (the HUD's strips at the top and bottom left out) that `match`.
  template <class F>
  int Count(const std::vector<uint8_t>& pixels, F match) const {
    int n = 0;
    for (int y = device->Height() / 6; y < device->Height() * 5 / 6; ++y)
      for (int x = 0; x < device->Width(); ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * device->Width() + x) * 4];
        n += match(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
  static bool Flame(int r, int g, int b) { return r > 220 && g > 90 && g < 210 && b < 120; }
  static bool Water(int r, int g, int b) { return b > 200 && g > 180 && r > 150 && r < 235 && b > r + 12; }
  /// The frame as drawn, also kept as a picture in the test's temporary folder.
  std::vector<uint8_t> Shot(const char* name) const {
    device->Screenshot((std::filesystem::path(::testing::TempDir()) / name).string());
    return device->ReadPixels();
  }
};

TEST_F(FireScreenshotTest, TheFlamesAndTheStreamAreDrawn) {
  ASSERT_NE(device, nullptr) << "no headless OpenGL context";
  EnterInFireEngine();
  fire().PromptMission();
  for (int i = 0; i < 100 && called().GetGameObject().Name() != "fire/Wellington Way"; ++i) {
    fire().DeclineMission();
    fire().PromptMission();
  }
  ASSERT_EQ(called().GetGameObject().Name(), "fire/Wellington Way");
  fire().AcceptMission();
  FireGroupHandler& location = called();
  // Stopped short of the building, facing north up the street, the fires ahead on the right.
  truck().SetPositionAndRotation({0.0f, 0.6f, 868.0f}, Quaternion::Identity());
  Frames(120);
  const std::vector<uint8_t> burning = Shot("fire_burning.png");
  EXPECT_GT(Count(burning, Flame), 150) << "the fires' flames are on screen";

  ASSERT_TRUE(hose().AimFor(location.MedianPosition + Vector3(0.0f, 1.0f, 0.0f), hose().AimYaw, hose().AimPitch));
  hose().SetWaterOn(true);
  Frames(60);
  ASSERT_TRUE(hose().IsSpraying());
  const std::vector<uint8_t> spraying = Shot("fire_spraying.png");
  EXPECT_GT(Count(spraying, Water), Count(burning, Water) + 150) << "the stream is on screen";
  EXPECT_GT(Count(spraying, Flame), 0) << "still burning a second in";
}

}  // namespace
}  // namespace sv::test
