// The compass as the renderer draws it: the arrow picture turned to the target seen from the player.

#include <gtest/gtest.h>

#include <memory>

#include "MissionTestScene.h"
#include "medical/MedicalAtlas.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

struct DrawnCompass {
  std::unique_ptr<RenderDevice> screen = [] {
    RenderDevice::Settings s;
    s.headless = true;
    s.width = 640;
    s.height = 360;
    return RenderDevice::Create(s);
  }();
  MissionTestScene t;
  Transform* player = nullptr;

  DrawnCompass() {
    if (!screen) return;
    t.scene.AddSystem<Renderer>(*screen, t.scene);
    Camera* camera = t.scene.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black());
    MedicalAtlas::Install(*t.ui, t.scene);
    // As the HUD has it: the compass turned by the driver, the arrow picture (along +x) a quarter up.
    GameObject* compass = t.scene.CreateGameObject("Compass", &t.uiObject->GetTransform());
    compass->AddComponent<UIWidget>();
    GameObject* arrow = t.scene.CreateGameObject("Arrow", &compass->GetTransform());
    auto* sprite = arrow->AddComponent<UISprite>();
    sprite->SetAtlasName(std::string(MedicalAtlas::AtlasName));
    sprite->SetSpriteName("Arrow");
    sprite->SetSize(128, 128);
    arrow->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    t.manager->MissionCompass = &compass->GetTransform();
    player = &t.scene.CreateGameObject("Player")->GetTransform();
  }
  /// Whether the arrow covers the point `ui` (UI units from the compass's centre).
  bool Covers(Vector2 ui) const {
    const Vector2 px = t.ui->RootToScreen(ui);
    const std::vector<uint8_t> rgba = screen->ReadPixels();
    const int x = static_cast<int>(px.x), y = screen->Height() - 1 - static_cast<int>(px.y);
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(screen->Width()) + static_cast<size_t>(x)) * 4;
    return rgba[i] > 128;
  }
};

struct PointCase {
  const char* where;
  Vector3 target;
  Vector2 base;  // off the arrow's axis near its wide end: covered
  Vector2 tip;   // off the axis near its point: bare
};

TEST(CompassDrawn, TheArrowPointsTheWayToTheTarget) {
  DrawnCompass d;
  ASSERT_NE(d.screen, nullptr) << "no headless OpenGL context";
  const PointCase cases[] = {
      {"ahead", {0, 0, 50}, {28, -36}, {28, 36}},
      {"right", {50, 0, 0}, {-36, 28}, {36, 28}},
      {"behind", {0, 0, -50}, {28, 36}, {28, -36}},
      {"left", {-50, 0, 0}, {36, 28}, {-36, 28}},
  };
  for (const PointCase& c : cases) {
    d.t.manager->MissionTarget = c.target;
    d.t.manager->UpdateCompass(*d.player);
    d.t.Frames(1);
    EXPECT_TRUE(d.Covers(c.base)) << c.where;
    EXPECT_FALSE(d.Covers(c.tip)) << c.where;
  }
}

}  // namespace
}  // namespace sv::test
