#include <gtest/gtest.h>

#include <memory>

#include "MedicalTestScene.h"
#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "medical/QTEClickable.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace sv::test {
namespace {

struct Rgb {
  int r, g, b;
};

// The panels drawn by the real renderer into a headless 640 x 360 frame (half the design size).
struct DrawnPanels {
  std::unique_ptr<RenderDevice> screen = [] {
    RenderDevice::Settings s;
    s.headless = true;
    s.width = 640;
    s.height = 360;
    return RenderDevice::Create(s);
  }();
  MedicalTestScene t;  // after the screen, so the renderer goes first

  DrawnPanels() {
    if (!screen) return;
    t.scene.AddSystem<Renderer>(*screen, t.scene);
    Camera* camera = t.scene.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->SetClearFlags(Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black());
  }
  /// The last frame's colour at a point of the screen (pixels from the lower left, as the pointer's).
  Rgb At(Vector2 screenPixels) const {
    const std::vector<uint8_t> rgba = screen->ReadPixels();
    const int x = static_cast<int>(screenPixels.x),
              y = screen->Height() - 1 - static_cast<int>(screenPixels.y);
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(screen->Width()) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

TEST(MedicalPanels, TheHeartPanelDrawsItsPictures) {
  DrawnPanels d;
  ASSERT_NE(d.screen, nullptr) << "no headless OpenGL context";
  // Built after the renderer came, so the atlas picture reaches it.
  HeartComponent* heart = QTEPanels::BuildHeart(*d.t.rootObject, "DrawnHeart");
  d.t.manager->QTEs.emplace_back(heart);
  d.t.manager->StartQTE("DrawnHeart");
  ASSERT_TRUE(d.t.FramesUntil([&] { return heart->size01 < 0.3f; }, 3.0f));
  d.t.Frames(1);

  const Rgb middle = d.At(d.t.Px(*heart->heartObject));
  EXPECT_GT(middle.r, 200);  // the pink heart
  EXPECT_LT(middle.g, 140);
  const Rgb backdrop = d.At(d.t.Px(*heart) + Vector2(-120, 60));
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 90);  // dark, but not the black behind the panel
  EXPECT_GT(backdrop.b, 10);
  const Rgb outside = d.At({5, 5});
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

TEST(MedicalPanels, TheMonitorDrawsItsTraceInTheGradientColour) {
  DrawnPanels d;
  ASSERT_NE(d.screen, nullptr) << "no headless OpenGL context";
  HeartRateMonitorPanel view = HeartRateMonitorPanel::Build(*d.t.rootObject, d.t.synth, &d.t.mixer);
  view.container->SetActive(true);
  d.t.Frames(2);
  // The trace is flat at first: a green line through the middle of the trace area.
  const Rgb trace = d.At(d.t.root->RootToScreen({-45.0f, 0.0f}));
  EXPECT_GT(trace.g, 200);
  EXPECT_LT(trace.r, 120);
  // Near the end the same line turns red.
  view.monitor->health = 0.1f;
  d.t.Frames(1);
  const Rgb late = d.At(d.t.root->RootToScreen({-45.0f, 0.0f}));
  EXPECT_GT(late.r, 200);
  EXPECT_LT(late.g, 100);
}

}  // namespace
}  // namespace sv::test
