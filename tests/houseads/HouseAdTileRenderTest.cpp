// The tile as the player sees it, drawn by the real renderer (headless OpenGL): the fallback panel
// while there is no picture, then the served picture.

#include <gtest/gtest.h>

#include "houseads/HouseAdTile.h"
#include "houseads/HouseAdsFixture.h"
#include "houseads/IAS_Handler.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestScene.h"
#include "platform/ui/UIRoot.h"

namespace sv {
namespace {

class HouseAdTileRenderTest : public test::HouseAdsTest {
 protected:
  void SetUp() override {
    ServePictures();
    ServeFeed({StandardFeed()[0]});  // one square ad: solid red (200, 0, 0)
    test::SharedDevice().SetHeadlessSize(160, 120);
    scene->AddSystem<Renderer>(test::SharedDevice(), *scene);
    GameObject* cameraObject = scene->CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black());
    uiRoot->SetScaling(UIRoot::Scaling::Pixels);
  }

  test::Frame Drawn() {
    Frames(1);
    return {test::SharedDevice().Width(), test::SharedDevice().Height(), test::SharedDevice().ReadPixels()};
  }
};

TEST_F(HouseAdTileRenderTest, TheFallbackShowsUntilTheServedPictureArrives) {
  CreateManager();
  // 64 x 64 pixels centred at (40, 60) from the top-left corner.
  IAS_Handler* tile = CreateHouseAdTile(uiRoot->GetTransform(), "MenuTile", IASAdSize::Square, 0, 64, 64);
  tile->GetTransform().SetLocalPosition(Vector3(-40.0f, 0.0f, 0.0f));

  test::Frame before = Drawn();
  const test::Rgb border = before.At(9, 60), inside = before.At(40, 40);
  EXPECT_PRED3(test::NearTol, border, (test::Rgb{242, 169, 59}), 12) << border;
  EXPECT_LT(inside.r, 60) << inside;
  EXPECT_GT(inside.b, inside.r) << inside;
  EXPECT_PRED2(test::Near, before.At(120, 60), (test::Rgb{0, 0, 0})) << "nothing outside the tile";

  ASSERT_TRUE(RunUntilListHandled());
  test::Frame after = Drawn();
  EXPECT_PRED3(test::NearTol, after.At(40, 60), (test::Rgb{200, 0, 0}), 6) << after.At(40, 60);
  EXPECT_PRED3(test::NearTol, after.At(12, 32), (test::Rgb{200, 0, 0}), 6) << "the picture covers the tile";
  EXPECT_PRED2(test::Near, after.At(120, 60), (test::Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace sv
