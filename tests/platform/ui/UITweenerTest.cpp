/*
 * Checks the timing, direction and easing of tweens by stepping a scene with fixed frame times and
 * reading back the property each tween drives. Most tests go through AlphaFixture, which sets a
 * fade up on an inactive panel; activating the panel starts it, and Run then records the alpha
 * after each frame. The remaining tests build colour, scale and position tweens directly on active
 * objects. Steps such as 0.25 and 0.5 are exact in binary, which lets whole sequences be compared
 * for equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestScene.h"
#include "platform/core/Time.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITweener.h"

namespace sv {
namespace {

using test::UITestScene;

// A one-second fade of a panel's alpha from 0 to 1, with a count of its finishes. The test must
// activate the panel itself, after any further set-up.
struct AlphaFixture {
  UITestScene ui;
  UIPanel* panel = ui.Add<UIPanel>("Panel", {0, 0}, 100, 100);
  TweenAlpha* tween = nullptr;
  int finished = 0;
  explicit AlphaFixture(UITweener::Style style = UITweener::Style::Once, float delay = 0.0f) {
    panel->GetGameObject().SetActive(false);  // authored set-up: nothing plays until shown
    tween = panel->GetGameObject().AddComponent<TweenAlpha>();
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->SetDuration(1.0f);
    tween->SetDelay(delay);
    tween->SetStyle(style);
    tween->OnFinished.Add([this] { ++finished; });
  }
  // Results are sampled after the frame, so the first entry already includes one step of dt.
  std::vector<float> Run(int frames, float dt = 0.25f) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      ui.scene.Frame(dt);
      out.push_back(panel->Alpha());
    }
    return out;
  }
};

TEST(UITweener, OncePlaysOverItsDurationThenDisablesAndFinishesOnce) {
  AlphaFixture f;
  f.panel->GetGameObject().SetActive(true);
  const std::vector<float> want = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(f.Run(6), want);
  EXPECT_FALSE(f.tween->Enabled());
  EXPECT_EQ(f.finished, 1);
}

TEST(UITweener, DelayIsWaitedBeforeTheFactorMoves) {
  AlphaFixture f(UITweener::Style::Once, 0.5f);
  // 0.3 is no value the tween would write here, so seeing it after a frame proves the delay left
  // the panel alone.
  f.panel->SetAlpha(0.3f);
  f.panel->GetGameObject().SetActive(true);
  // The first frame reaches 0.25 of the 0.5 delay and writes nothing; the second uses up the delay
  // and applies factor 0; the third moves on to 0.25.
  const std::vector<float> want = {0.3f, 0.0f, 0.25f, 0.5f};
  EXPECT_EQ(f.Run(4), want);
}

TEST(UITweener, LoopAndPingPongKeepPlaying) {
  {
    AlphaFixture f(UITweener::Style::PingPong);
    f.panel->GetGameObject().SetActive(true);
    // Both ends are shown for a single frame before the direction turns, and no turn counts as a
    // finish.
    const std::vector<float> want = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    EXPECT_EQ(f.Run(9), want);
    EXPECT_TRUE(f.tween->Enabled());
    EXPECT_EQ(f.finished, 0);
  }
  {
    AlphaFixture f(UITweener::Style::Loop);
    f.panel->GetGameObject().SetActive(true);
    // The end value is shown once, then the next step counts from the start again: 0.25, not 0.
    const std::vector<float> want = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f};
    EXPECT_EQ(f.Run(6), want);
  }
}

TEST(UITweener, RealTimeTweensRunWhilePausedAndScaledOnesWait) {
  struct Case {
    bool ignoreTimeScale;
    float alpha;
  };
  for (const Case c : {Case{true, 0.5f}, Case{false, 0.0f}}) {
    AlphaFixture f;
    f.tween->SetIgnoreTimeScale(c.ignoreTimeScale);
    // The time scale is global, so it is put back to 1 at the end of each pass; otherwise later
    // tests would run paused.
    Time::SetTimeScale(0.0f);
    f.panel->GetGameObject().SetActive(true);
    f.panel->SetAlpha(0.0f);
    // Two frames of 0.25 bring the real-time tween to 0.5, while the scaled one sees no time pass.
    f.Run(2);
    EXPECT_FLOAT_EQ(f.panel->Alpha(), c.alpha) << "ignoreTimeScale " << c.ignoreTimeScale;
    Time::SetTimeScale(1.0f);
  }
}

TEST(UITweener, ResetToBeginningThenPlayForwardRestartsAFinishedTween) {
  AlphaFixture f;
  f.panel->GetGameObject().SetActive(true);
  f.Run(5);
  ASSERT_EQ(f.finished, 1);
  f.tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(f.panel->Alpha(), 0.0f) << "the start is applied at once";
  EXPECT_FALSE(f.tween->Enabled()) << "resetting does not play";
  f.Run(2);
  EXPECT_FLOAT_EQ(f.panel->Alpha(), 0.0f);
  // Playing enables the tween again, and the next frame already shows 0.25.
  f.tween->PlayForward();
  const std::vector<float> want = {0.25f, 0.5f, 0.75f, 1.0f};
  EXPECT_EQ(f.Run(4), want);
  EXPECT_EQ(f.finished, 2);
}

TEST(UITweener, PlayReverseRunsBackAndAFinishedListenerMayPlayAgain) {
  AlphaFixture f;
  f.tween->OnFinished.Add([&] {
    // The direction check ends the chain: the reverse run also finishes, and without the check its
    // listener would start it once more. The tween must stay enabled when a listener restarts it
    // from inside the finish.
    if (f.tween->Direction() > 0) f.tween->PlayReverse();
  });
  f.panel->GetGameObject().SetActive(true);
  // The forward run finishes on the second frame and the reverse run on the fourth, which makes
  // two finishes.
  const std::vector<float> want = {0.5f, 1.0f, 0.5f, 0.0f, 0.0f};
  EXPECT_EQ(f.Run(5, 0.5f), want);
  EXPECT_EQ(f.finished, 2);
  EXPECT_FALSE(f.tween->Enabled());
  f.tween->ResetToBeginning();
  EXPECT_FLOAT_EQ(f.panel->Alpha(), 1.0f) << "the beginning of a reverse tween is its end";
}

TEST(UITweener, AStoppedColourFlashStaysWhereItWasPut) {
  UITestScene ui;
  auto* button = ui.Add<UISprite>("BikeSelect", {0, 0}, 80, 80);
  auto* flash = button->GetGameObject().AddComponent<TweenColor>();
  flash->from = Color::black();
  flash->to = Color::red();
  flash->SetDuration(0.5f);
  flash->SetStyle(UITweener::Style::PingPong);
  // A disabled tween must not write its start colour, so the button stays white.
  flash->SetEnabled(false);
  ui.Frames(2);
  EXPECT_EQ(button->GetColor(), Color::white());

  flash->PlayForward();
  // One default frame is 0.125 of a 0.5-second sweep, a factor of 0.25.
  ui.Frames(1);
  EXPECT_EQ(button->GetColor(), Color(0.25f, 0, 0, 1));
  // Resetting returns the factor to 0 but leaves a playing tween to run on, so it is disabled
  // before the button's own colour is set.
  flash->ResetToBeginning();
  flash->SetEnabled(false);
  button->SetColor(Color(0, 0, 0, 1));
  ui.Frames(4);
  EXPECT_EQ(button->GetColor(), Color::black());
  EXPECT_FLOAT_EQ(flash->TweenFactor(), 0.0f);
}

TEST(UITweener, EasingShapesTheFactor) {
  struct Case {
    UITweener::Method method;
    float atHalf;
  };
  // EaseIn reaches about 0.293 at half time and EaseOut about 0.707; the two mirror each other
  // around 0.5.
  const Case cases[] = {
      {UITweener::Method::Linear, 0.5f},
      {UITweener::Method::EaseIn, 1.0f - std::sqrt(0.5f)},
      {UITweener::Method::EaseOut, std::sqrt(0.5f)},
      {UITweener::Method::EaseInOut, 0.5f},
  };
  for (const Case& c : cases) {
    UITestScene ui;
    GameObject* go = ui.scene.CreateGameObject("Badge", &ui.rootObject->GetTransform());
    auto* scale = go->AddComponent<TweenScale>();
    scale->from = Vector3(1, 1, 1);
    scale->to = Vector3(3, 1, 1);
    scale->SetMethod(c.method);
    auto* move = go->AddComponent<TweenPosition>();
    move->from = Vector3(0, 0, 0);
    move->to = Vector3(0, 100, 0);
    move->SetMethod(c.method);
    ui.Frames(2, 0.25f);  // half of the default second
    // With EaseIn the scale is 1 + 2 × 0.293 = 1.586 and the height 29.3; both tweens share one
    // object without disturbing each other.
    EXPECT_NEAR(go->GetTransform().LocalScale().x, 1 + 2 * c.atHalf, 1e-5f) << static_cast<int>(c.method);
    EXPECT_NEAR(go->GetTransform().LocalPosition().y, 100 * c.atHalf, 1e-4f) << static_cast<int>(c.method);
  }
}

TEST(UITweener, ZeroDurationJumpsToTheEndAndInactiveObjectsDoNotPlay) {
  AlphaFixture f;
  f.tween->SetDuration(0.0f);
  // These frames must change nothing: the alpha stays at the panel's initial 1 instead of dropping
  // to the tween's start of 0.
  f.Run(3);
  EXPECT_FLOAT_EQ(f.panel->Alpha(), 1.0f) << "untouched while the object is inactive";
  EXPECT_EQ(f.finished, 0);
  // Neither end of the tween, so the jump to 1 can be told from an untouched panel.
  f.panel->SetAlpha(0.5f);
  f.panel->GetGameObject().SetActive(true);
  f.Run(1);
  EXPECT_FLOAT_EQ(f.panel->Alpha(), 1.0f);
  EXPECT_EQ(f.finished, 1);
}

}  // namespace
}  // namespace sv
