// The HUD laid out once for every screen shape: at 1280x720, 1920x1080 and 800x600 nothing that shows
// covers anything else that shows, and everything is on screen, in each way of playing.

#include <functional>
#include <string>
#include <vector>

#include "HeadlessAudio.h"
#include "NewPlayerGame.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

struct Resolution {
  int width, height;
};

class HudLayout : public NewPlayerGame, public ::testing::WithParamInterface<Resolution> {
 protected:
  HudLayout() : NewPlayerGame(GetParam().width, GetParam().height) {}
  // With sound, as the game runs: the job's heart-rate monitor is built and laid out too.
  GameServices Services() override { return {&mixer, &synth}; }
  AudioDevice audio{HeadlessAudio()};
  AudioMixer mixer;
  SoundSynth synth;

  struct Shown {
    std::string path;
    const UIWidget* widget;
    Rect rect;
  };
  static void Collect(const Transform& t, const std::string& path, float screenW, float screenH,
                      std::vector<Shown>& out) {
    const GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    const std::string here = path.empty() ? go.Name() : path + "/" + go.Name();
    if (const auto* w = go.GetComponent<UIWidget>(); w && w->FinalAlpha() > 0.01f) {
      const Rect r = w->ScreenRect();
      const auto* label = go.GetComponent<UILabel>();
      const bool fillsScreen = r.width >= screenW * 0.9f && r.height >= screenH * 0.9f;
      const bool visibleSprite = go.GetComponent<UISprite>() && !fillsScreen;
      if ((label && !label->PrintedText().empty()) || visibleSprite) out.push_back({here, w, r});
    }
    for (int i = 0; i < t.ChildCount(); ++i) Collect(*t.GetChild(i), here, screenW, screenH, out);
  }
  static bool Above(const std::string& ancestor, const std::string& path) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
  }
  /// What a widget belongs to: a backdrop or a highlight ring is part of its parent, anything else is
  /// itself. Two widgets of one owner may overlap (a button's caption over its backdrop).
  static std::string Owner(const Shown& s) {
    const Transform* parent = s.widget->GetTransform().Parent();
    const UIWidget* parentWidget = parent ? parent->GetGameObject().GetComponent<UIWidget>() : nullptr;
    const bool ring = s.widget->GetGameObject().Name() == "HighlightFrame";
    const bool backdrop = parentWidget && s.widget->GetGameObject().GetComponent<UISprite>() &&
                          s.rect.x == parentWidget->ScreenRect().x &&
                          s.rect.y == parentWidget->ScreenRect().y &&
                          s.rect.width == parentWidget->ScreenRect().width &&
                          s.rect.height == parentWidget->ScreenRect().height;
    return (ring || backdrop) ? s.path.substr(0, s.path.rfind('/')) : s.path;
  }
  static std::string Describe(const Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
  }
  /// Every pair of showing widgets apart (a widget and what it holds excepted), all on screen.
  void ExpectNothingOverlaps(const std::string& mode) {
    SCOPED_TRACE(mode + " at " + std::to_string(width) + "x" + std::to_string(height));
    Frames(2);
    std::vector<Shown> shown;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const char* top : {"Ingame", "Toast", "SystemToast"}) Collect(Find(top)->GetTransform(), "", w, h, shown);
    ASSERT_GT(shown.size(), 10u);
    constexpr float kSlack = 0.5f;
    for (size_t i = 0; i < shown.size(); ++i) {
      const Rect& a = shown[i].rect;
      EXPECT_TRUE(a.x >= -kSlack && a.y >= -kSlack && a.x + a.width <= w + kSlack &&
                  a.y + a.height <= h + kSlack)
          << shown[i].path << " is off screen";
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const std::string a1 = Owner(shown[i]), b1 = Owner(shown[j]);
        if (a1 == b1 || Above(a1, shown[j].path) || Above(b1, shown[i].path)) continue;
        const Rect& b = shown[j].rect;
        const bool apart = a.x + a.width <= b.x + kSlack || b.x + b.width <= a.x + kSlack ||
                           a.y + a.height <= b.y + kSlack || b.y + b.height <= a.y + kSlack;
        EXPECT_TRUE(apart) << shown[i].path << " " << Describe(a) << " overlaps " << shown[j].path << " "
                           << Describe(b);
      }
    }
  }
};

TEST_P(HudLayout, NothingOverlapsInAnyWayOfPlaying) {
  EnterWithTheMouse();
  ExpectNothingOverlaps("driving by touch, right hand");
  Game().SetVehicleMode(false);
  ExpectNothingOverlaps("walking by touch, right hand");
  Click("Ingame/SafeArea/WalkingControls/Tools/ToolsButton");
  ExpectNothingOverlaps("choosing a tool by touch");
  Click("Ingame/SafeArea/ToolsPanel/Hands");
  Game().SetHandedMode(false, false);
  ExpectNothingOverlaps("walking by touch, left hand");
  Game().SetVehicleMode(true);
  ExpectNothingOverlaps("driving by touch, left hand");

  Tap(KeyCode::H);  // the keyboard: its help, then its keys on the HUD and its toast
  Tap(KeyCode::Return);
  ASSERT_FALSE(DialogOpen());
  Frames(30);  // the toast fades in
  ExpectNothingOverlaps("driving by keyboard, the toast up");
  Tap(KeyCode::C);
  Tap(KeyCode::T);
  ExpectNothingOverlaps("walking by keyboard with the tools");
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Resolution{1280, 720}, Resolution{1920, 1080},
                                           Resolution{800, 600}),
                         [](const auto& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace sv::test
