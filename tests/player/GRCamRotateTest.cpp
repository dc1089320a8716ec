#include <gtest/gtest.h>

#include "TestNames.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "player/GRCamRotate.h"

namespace sv {
namespace {

class Turntable : public ::testing::TestWithParam<float> {};

TEST_P(Turntable, TurnsPointThreeDegreesAboutWorldUpEachFrameWhateverTheFrameTime) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Turntable");
  // Tipped over, so a turn about its own up axis would differ from one about the world's.
  go->GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
  go->AddComponent<GRCamRotate>();
  const Vector3 before = go->GetTransform().Forward();
  for (int i = 0; i < 100; ++i) scene.Frame(GetParam());
  const Vector3 expected = Quaternion::AngleAxis(30.0f, Vector3::up()) * before;
  EXPECT_LT(Vector3::Distance(go->GetTransform().Forward(), expected), 1e-4f);
  EXPECT_NEAR(go->GetTransform().EulerAngles().x, 30.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Turntable, ::testing::Values(0.005f, 0.02f, 0.1f),
                         [](const auto& i) { return sv::test::ParamName("Frame", i.param); });

}  // namespace
}  // namespace sv
