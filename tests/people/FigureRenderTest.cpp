/*
 * Draws figures into a test frame and counts pixels by colour, to check that a clothed person and
 * the first-person arms appear where they should.
 */
#include <gtest/gtest.h>

#include "PeopleTestContent.h"
#include "platform/render/RenderTestScene.h"

namespace sv::test {
namespace {

bool IsSky(Rgb c) { return NearTol(c, ToRgb(RenderTestScene::kSky), 6); }

TEST(FigureRender, AFigureDrawsInItsClothesColours) {
  RenderTestScene t;
  GameObject* spot = t.scene.CreateGameObject("Spot");
  // Standing hips are about 0.95 m above the feet, so lowering the feet by that much puts the
  // middle of the body near height 0, 2.2 m along z.
  spot->GetTransform().SetPosition({0, -0.95f, 2.2f});
  spot->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));  // facing the camera
  const Figure medic =
      GamePeople().Build(t.scene, &spot->GetTransform(), "Medic", PeopleNames::Paramedic, PeopleNames::PersonController);
  ASSERT_NE(medic.Root, nullptr);
  const Frame f = t.Draw();
  // Nothing else is placed in the scene, so each pixel that is not sky counts as figure.
  const int figure = f.Count(0, 0, f.width, f.height, [](Rgb c) { return !IsSky(c); });
  EXPECT_GT(figure, 1500);
  EXPECT_LT(figure, f.width * f.height / 2);  // a person, not a wall
  // The green jacket, lit by the ambient and the sun behind the camera.
  const Color top = GamePeople().FindLook(PeopleNames::Paramedic)->Top;
  // An estimate of the lit colour: a channel of 0.5 is expected near 0.35, and the tolerance of 10
  // takes up the shading differences.
  const Rgb jacket = ToRgb(Color(top.r * 0.7f, top.g * 0.7f, top.b * 0.7f));
  EXPECT_GT(f.Count(0, 0, f.width, f.height, [&](Rgb c) { return NearTol(c, jacket, 10); }), 100);
}

TEST(FigureRender, TheFirstPersonArmsShowLowInTheView) {
  RenderTestScene t;
  // The arms begin close to the camera, and a farther near plane could cut them away.
  t.camera->SetNearClipPlane(0.05f);
  const Figure arms = GamePeople().BuildFirstPersonArms(t.camera->GetTransform(), PeopleNames::Paramedic);
  ASSERT_NE(arms.Root, nullptr);
  const Frame f = t.Draw();
  auto notSky = [](Rgb c) { return !IsSky(c); };
  EXPECT_GT(f.Count(0, f.height / 2, f.width, f.height, notSky), 800);
  EXPECT_EQ(f.Count(0, 0, f.width, f.height / 3, notSky), 0);  // the view ahead stays clear
}

}  // namespace
}  // namespace sv::test
