// The five camera angles: the button cycle with its toasts, the stored key, the clip planes and the
// field of view of each, and the chase start values with and without a trailer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestNames.h"
#include "player/CameraTestScene.h"

namespace sv::test {
namespace {

TEST(CameraAngles, FivePressesFromTheChaseShowFiveToastsInOrderAndStoreEachAngle) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  EXPECT_EQ(t.game.toastLabel->Text(), "") << "the level entry applies the angle without a toast";
  // The -1 default cannot be mistaken for angle 0, so a key that was never written fails here.
  EXPECT_EQ(t.game.prefs->GetInt(CameraManager::CameraAngleKey, -1), 0);

  // Five presses run through 1 to 4 and then wrap to 0, so the wrap is covered as well.
  const std::vector<std::pair<int, std::string>> expected = {{1, "1st Person Camera"},
                                                             {2, "Side View Camera"},
                                                             {3, "Far View Camera"},
                                                             {4, "Cinematic Chase Camera"},
                                                             {0, "Full View Camera"}};
  for (const auto& [angle, toast] : expected) {
    t.manager->NextCameraAngle();
    EXPECT_EQ(t.manager->CameraAngle, angle);
    EXPECT_EQ(t.game.toastLabel->Text(), toast);
    EXPECT_TRUE(t.game.toasts->IsShowingMessage());
    EXPECT_EQ(t.game.prefs->GetInt(CameraManager::CameraAngleKey, -1), angle);
    // The next press comes after 0.1 s, while the previous toast is still up, so the new text has
    // to replace it at once instead of waiting its turn.
    t.Run(0.1f);
  }
  EXPECT_TRUE(t.manager->HasCameraAngleBeenChangedThisSession);
  // The toast is short: 0.2 s in, 1 s shown, 0.2 s out.
  t.Run(1.6f);
  EXPECT_FALSE(t.game.toasts->IsShowingMessage());
}

// An empty stored value leaves the key unwritten, which must read as angle 0. The two results
// differ only for numbers outside 0 to 4.
struct StoredAngleCase {
  const char* name;
  std::optional<int> stored;
  int readAtStart;
  int afterLevelEntry;
};

class StoredAngle : public ::testing::TestWithParam<StoredAngleCase> {};

TEST_P(StoredAngle, IsReadAtStartAndNormalisedAtTheNextSelection) {
  const StoredAngleCase& c = GetParam();
  CameraTestScene t;
  if (c.stored) t.game.prefs->SetInt(CameraManager::CameraAngleKey, *c.stored);
  t.Start();
  // Start keeps the number as it was stored, even 7 or -1.
  EXPECT_EQ(t.manager->CameraAngle, c.readAtStart);

  t.manager->SetFollowTarget(t.body);
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  // The angle read at the start is passed back in, so the selection has to correct it and write
  // the corrected number to the key.
  t.manager->SetCameraAngle(t.manager->CameraAngle, false);
  EXPECT_EQ(t.manager->CameraAngle, c.afterLevelEntry);
  EXPECT_EQ(t.game.prefs->GetInt(CameraManager::CameraAngleKey, -1), c.afterLevelEntry);
}

// Both 7 and -1 end at 0: an out-of-range number is neither clamped to 4 nor wrapped, as 7 modulo
// 5 would give 2.
INSTANTIATE_TEST_SUITE_P(Cases, StoredAngle,
                         ::testing::Values(StoredAngleCase{"None", std::nullopt, 0, 0},
                                           StoredAngleCase{"FarView", 3, 3, 3},
                                           StoredAngleCase{"Cinematic", 4, 4, 4},
                                           StoredAngleCase{"TooLarge", 7, 7, 0},
                                           StoredAngleCase{"Negative", -1, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Angle 9 selects no placement, so a second of driving must leave the camera exactly where it was
// put. Selecting the same number again turns it into 0, and the chase starts.
TEST(CameraAngles, AnUnnormalisedStoredAngleLeavesTheDrivingCameraAlone) {
  CameraTestScene t;
  t.game.prefs->SetInt(CameraManager::CameraAngleKey, 9);
  t.Start();
  t.Cam().SetPosition({1.0f, 2.0f, 3.0f});
  t.manager->SetFollowTarget(t.body);
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(1.0f);
  EXPECT_EQ(t.Cam().Position(), Vector3(1.0f, 2.0f, 3.0f));

  t.manager->SetCameraAngle(t.manager->CameraAngle, false);
  t.Run(0.5f);
  EXPECT_GT(t.Cam().Position().z, 3.0f) << "angle 0 chases the body once normalised";
}

struct LensCase {
  int angle;
  float nearPlane;
  float fieldOfView;
  // True when only half of the field of view above 60 degrees is applied: 80 then gives 60 + 20 /
  // 2 = 70.
  bool halfMode;
};

class AngleLens : public ::testing::TestWithParam<LensCase> {};

TEST_P(AngleLens, SetsTheNearPlaneAndTheFieldOfViewWhileDriving) {
  const LensCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.manager->SetCameraFOV(80.0f);
  // The field already holds the angle when it is selected, so the lens and the toast must be
  // applied even though the number does not change.
  t.manager->CameraAngle = c.angle;
  t.manager->SetCameraAngle(c.angle, true);
  EXPECT_FLOAT_EQ(t.camera->NearClipPlane(), c.nearPlane);
  EXPECT_FLOAT_EQ(t.camera->FieldOfView(), c.fieldOfView);
  EXPECT_EQ(t.manager->IsHalfFOVMode, c.halfMode);
  EXPECT_EQ(t.game.toastLabel->Text(), CameraManager::AngleToast(c.angle));
}

INSTANTIATE_TEST_SUITE_P(Angles, AngleLens,
                         ::testing::Values(LensCase{0, 0.1f, 80.0f, false}, LensCase{1, 0.01f, 70.0f, true},
                                           LensCase{2, 0.1f, 80.0f, false}, LensCase{3, 0.1f, 80.0f, false},
                                           LensCase{4, 0.1f, 80.0f, false}),
                         [](const auto& i) { return sv::test::ParamName("Angle", i.param.angle); });

// In the menu a press still steps the angle and stores it, but the 0.01 near plane, the halved
// view and the toast of angle 1 must not appear.
TEST(CameraAngles, OutsideDrivingOnlyTheKeyIsWritten) {
  CameraTestScene t;
  t.Start();
  ASSERT_EQ(t.manager->CurrentCameraMode, CameraMode::Menu);
  t.manager->NextCameraAngle();
  EXPECT_EQ(t.manager->CameraAngle, 1);
  EXPECT_EQ(t.game.prefs->GetInt(CameraManager::CameraAngleKey, -1), 1);
  EXPECT_FLOAT_EQ(t.camera->NearClipPlane(), 0.1f);
  EXPECT_FALSE(t.manager->IsHalfFOVMode);
  EXPECT_EQ(t.game.toastLabel->Text(), "");
}

struct StartCase {
  const char* name;
  bool withTrailer;
  bool breakTrailer;
  float startDistance;
  float startHeight;
};

class ChaseStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ChaseStart, StartsWideAndGlidesToTwelveMetres) {
  const StartCase& c = GetParam();
  CameraTestScene t(c.withTrailer);
  t.Start();
  // The trailer breaks before the target, mode and angle are set, so the start values have to
  // reflect its state and not merely its presence.
  if (c.breakTrailer) t.trailer->OnTrailerBreak(5000.0f);
  t.manager->SetFollowTarget(t.body);
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  t.manager->SetCameraAngle(0, false);
  EXPECT_FLOAT_EQ(t.manager->LastFPDistance, c.startDistance);
  EXPECT_FLOAT_EQ(t.manager->LastWantedHeightAdjustment, c.startHeight);

  t.manager->SetInitialCamera(t.thirdPerson);
  float previous = GroundDistance(t.Cam().Position(), t.BodyPosition());
  // The first placement may already include a step of the glide, so 3 % of the gap to 12 m is
  // allowed plus 1 cm: 0.31 m when starting at 22 m, 0.1 m at 9 m.
  EXPECT_NEAR(previous, c.startDistance, std::abs(c.startDistance - 12.0f) * 0.03f + 0.01f);
  // A steady glide towards 12 m, never past it.
  for (int i = 0; i < 16; ++i) {
    t.Run(0.5f);
    const float now = GroundDistance(t.Cam().Position(), t.BodyPosition());
    // Comparing gaps instead of distances covers both directions, closing in from 22 m and backing
    // off from 9 m. The 1 mm of slack matters near the end, when the gap hardly changes.
    EXPECT_LT(std::abs(now - 12.0f), std::abs(previous - 12.0f) + 1e-3f)
        << "after " << (i + 1) * 0.5f << " s";
    previous = now;
  }
  EXPECT_NEAR(previous, 12.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChaseStart,
                         ::testing::Values(StartCase{"IntactTrailer", true, false, 22.0f, 11.0f},
                                           StartCase{"BrokenTrailer", true, true, 9.0f, 5.0f},
                                           StartCase{"NoTrailer", false, false, 9.0f, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::test
