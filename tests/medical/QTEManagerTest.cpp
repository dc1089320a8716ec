/*
 * Checks how the manager runs mini-games: a start by name shows one panel, a win or a failure
 * hides it, and QTEComplete tells whoever is waiting about a win. Most tests start a game,
 * subscribe, play or fail it, and then look at the active game and the subscriber list.
 * Subscriptions last for one game only, since winning runs and empties the list and failing
 * empties it without running it. The rest covers the static instance, inputs that last one frame,
 * the key prompts, and the press and drag events of the widgets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MedicalTestScene.h"
#include "medical/QTEClickable.h"
#include "medical/QTEDraggable.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

/// Counts how often it was told a mini-game was won.
struct Waiter {
  int calls = 0;
  void Done() { ++calls; }
};

// The twin sits later in the list, so the name alone does not settle which panel starts; the list
// order does.
TEST(QTEManager, StartsTheFirstPanelOfThatNameAndShowsIt) {
  MedicalTestScene t;
  // A second panel under the same name, after the first in the list.
  BreakingComponent* twin = QTEPanels::BuildBreaking(*t.rootObject, "Heart");
  t.manager->QTEs.emplace_back(twin);

  t.manager->StartQTE("Heart");
  EXPECT_EQ(t.manager->ActiveQTE(), t.Heart());
  EXPECT_TRUE(t.Heart()->GetGameObject().ActiveSelf());
  EXPECT_FALSE(twin->GetGameObject().ActiveSelf());
  for (QTEComponent* other :
       {static_cast<QTEComponent*>(t.Breathe()), static_cast<QTEComponent*>(t.Sliding()),
        static_cast<QTEComponent*>(t.Breaking())})
    EXPECT_FALSE(other->GetGameObject().ActiveSelf()) << other->GetGameObject().Name();
}

// Names have to match exactly: a lower-case first letter or a trailing space finds nothing. A
// failed start also leaves existing subscribers in place, which the count at the end shows.
TEST(QTEManager, AnUnknownNameStartsNothing) {
  MedicalTestScene t;
  Waiter waiter;
  t.manager->QTEComplete.Subscribe(&waiter, &Waiter::Done);
  for (const char* name : {"heart", "Heart ", "", "Defibrillator"}) {
    t.manager->StartQTE(name);
    EXPECT_EQ(t.manager->ActiveQTE(), nullptr) << '"' << name << '"';
  }
  t.Frames(10);
  EXPECT_EQ(waiter.calls, 0);
  EXPECT_EQ(t.manager->QTEComplete.Count(), 1u);
}

TEST(QTEManager, CompletionRunsEverySubscriberOnceAndIsThenEmpty) {
  MedicalTestScene t;
  Waiter animation, other;
  t.manager->StartQTE("Break");
  t.manager->QTEComplete.Subscribe(&animation, &Waiter::Done);
  t.manager->QTEComplete.Subscribe(&other, &Waiter::Done);
  // Three taps are enough to win this game, and all of them are queued before the one frame that
  // follows.
  for (int i = 0; i < 3; ++i) t.pointer.Tap(t.Px(*t.Breaking()->growingObject));
  t.Frames(1);

  EXPECT_EQ(animation.calls, 1);
  EXPECT_EQ(other.calls, 1);
  EXPECT_TRUE(t.manager->QTEComplete.Empty());
  EXPECT_EQ(t.manager->ActiveQTE(), nullptr);
  EXPECT_FALSE(t.Breaking()->GetGameObject().ActiveSelf());

  // The next mini-game's win does not reach the earlier subscribers.
  t.manager->StartQTE("Break");
  for (int i = 0; i < 3; ++i) t.pointer.Tap(t.Px(*t.Breaking()->growingObject));
  t.Frames(1);
  EXPECT_EQ(animation.calls, 1);
  EXPECT_EQ(other.calls, 1);
}

// Inside the handler the finished game is already inactive, so a new one can start there. The
// subscription made in the handler must survive and must not run in the same round. Emptying the
// list after the handlers had run would drop it, and the next win would go unheard.
TEST(QTEManager, ASubscriberMayStartTheNextMiniGameAndWaitForIt) {
  MedicalTestScene t;
  Waiter second;
  t.manager->StartQTE("Break");
  const auto startNext = t.manager->QTEComplete.Add([&] {
    EXPECT_EQ(t.manager->ActiveQTE(), nullptr);
    t.manager->StartQTE("Heart");
    t.manager->QTEComplete.Subscribe(&second, &Waiter::Done);
  });
  for (int i = 0; i < 3; ++i) t.pointer.Tap(t.Px(*t.Breaking()->growingObject));
  t.Frames(1);
  EXPECT_EQ(t.manager->ActiveQTE(), t.Heart());
  EXPECT_TRUE(t.Heart()->GetGameObject().ActiveSelf());
  EXPECT_EQ(t.manager->QTEComplete.Count(), 1u);
  EXPECT_EQ(second.calls, 0);
}

TEST(QTEManager, FailingHidesThePanelAndDropsTheSubscribersUnheard) {
  MedicalTestScene t;
  Waiter resume;
  t.manager->StartQTE("Sliding");
  t.manager->QTEComplete.Subscribe(&resume, &Waiter::Done);
  t.Frames(3);
  t.manager->FailQTE();
  EXPECT_FALSE(t.Sliding()->GetGameObject().ActiveSelf());
  EXPECT_EQ(t.manager->ActiveQTE(), nullptr);
  EXPECT_TRUE(t.manager->QTEComplete.Empty());

  // Another mini-game won later does not run the dropped resume.
  t.manager->StartQTE("Break");
  // A real win is needed here, because a subscriber that was merely not called yet would only show
  // up at the next completion.
  for (int i = 0; i < 3; ++i) t.pointer.Tap(t.Px(*t.Breaking()->growingObject));
  t.Frames(1);
  EXPECT_EQ(resume.calls, 0);
}

TEST(QTEManager, FailingWithNothingRunningOnlyEmptiesTheEvent) {
  MedicalTestScene t;
  Waiter waiter;
  t.manager->QTEComplete.Subscribe(&waiter, &Waiter::Done);
  t.manager->FailQTE();
  EXPECT_TRUE(t.manager->QTEComplete.Empty());
  EXPECT_EQ(waiter.calls, 0);
  for (const Ref<QTEComponent>& qte : t.manager->QTEs) EXPECT_FALSE(qte->GetGameObject().ActiveSelf());
}

// The opposite of the heart rate monitor: the newest manager takes over the instance. When it is
// destroyed the instance becomes null and does not go back to the older one.
TEST(QTEManager, TheNewestManagerIsTheInstanceUntilItGoes) {
  MedicalTestScene t;
  EXPECT_EQ(QTEManager::Instance, t.manager);
  auto* newer = t.scene.CreateGameObject("Second")->AddComponent<QTEManager>();
  EXPECT_EQ(QTEManager::Instance, newer);
  t.scene.Destroy(&newer->GetGameObject());
  t.Frames(1);
  EXPECT_EQ(QTEManager::Instance, nullptr);
}

TEST(QTEManager, KeysCountOnlyInTheFrameTheyAreGiven) {
  MedicalTestScene t;
  t.manager->StartQTE("Break");
  t.keys->PressConfirm();
  t.Frames(1);
  t.keys->ReleaseConfirm();
  t.Frames(1);
  // What the size loses in one frame. After the press frame and the release frame it has grown by
  // one tap and shrunk twice.
  const float shrink = BreakingComponent::ShrinkRate * MedicalTestScene::Dt;
  EXPECT_FLOAT_EQ(t.Breaking()->currentSize, 1.0f + BreakingComponent::TapGrowth - 2 * shrink);
  // The flow stops calling: the last release must not repeat.
  t.keys->SetEnabled(false);
  t.Frames(10);
  EXPECT_FALSE(t.manager->Inputs().ConfirmUp);
  EXPECT_NEAR(t.Breaking()->currentSize, 1.0f + BreakingComponent::TapGrowth - 12 * shrink, 1e-4f);
}

// The heart game shows the first prompt and the sliding game the second. The change made in
// mid-game appears after one frame, so the label is refreshed while the game runs and not only at
// its start.
TEST(QTEManager, PanelsShowTheKeyOfTheDeviceInUse) {
  MedicalTestScene t;
  t.manager->SetPromptKeys("Space", "Arrows");
  t.manager->StartQTE("Heart");
  EXPECT_EQ(t.Heart()->keyLabel->Text(), "Space");
  t.manager->SetPromptKeys("A", "Stick");  // a pad was picked up mid-game
  t.Frames(1);
  EXPECT_EQ(t.Heart()->keyLabel->Text(), "A");
  t.manager->FailQTE();
  t.manager->StartQTE("Sliding");
  EXPECT_EQ(t.Sliding()->keyLabel->Text(), "Stick");
}

TEST(QTEWidgets, APressReportsDownThenUpAndADragIsInInterfaceUnits) {
  MedicalTestScene t;
  t.root->SetScreenSize(640, 360);  // half the design height: two UI units per pixel
  ASSERT_FLOAT_EQ(t.root->PixelSizeAdjustment(), 2.0f);
  t.events->SetDragThreshold(4.0f);  // a 10 pixel move must count as a drag
  t.manager->StartQTE("Sliding");
  QTEDraggable* handle = t.Sliding()->draggable.Get();
  std::vector<Vector2> drags;
  const auto record = handle->Dragged.Add([&](Vector2 d) { drags.push_back(d); });

  // Stored once, because the handle moves with the drag and asking again would give a different
  // point.
  const Vector2 at = t.Px(*handle);
  t.pointer.Down(at);
  t.Frames(1);
  EXPECT_TRUE(handle->dragging);
  t.pointer.Move(at + Vector2(10, 0));
  t.Frames(1);
  ASSERT_EQ(drags.size(), 1u);
  // 10 pixels times the adjustment of 2 give 20 interface units.
  EXPECT_EQ(drags[0], Vector2(20, 0));
  t.pointer.Up(at + Vector2(10, 0));
  t.Frames(1);
  EXPECT_FALSE(handle->dragging);

  t.manager->FailQTE();
  t.manager->StartQTE("Heart");
  QTEClickable* heart = t.Heart()->heartObject.Get();
  std::vector<bool> presses;
  const auto note = heart->Clicked.Add([&](bool down) { presses.push_back(down); });
  t.pointer.Down(t.Px(*heart));
  // Holding for several frames must not report further presses; the list ends up with one down and
  // one up.
  t.Frames(3);
  t.pointer.Up(t.Px(*heart) + Vector2(200, 0));  // lifted away from the heart: still its release
  t.Frames(1);
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace sv::test
