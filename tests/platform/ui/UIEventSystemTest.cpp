/*
 * Sends scripted pointer input through UIEventSystem and compares the notifications that reach the
 * widgets, in order, with an expected journal. Tests act on ui.pointer, then run a frame and look
 * at the result. PointerLog sits on the same object as an interactive sprite and writes each call
 * it receives into the Fixture's journal, which the widgets of one test share. The order of
 * entries therefore shows the order across objects and pointers as well as within one widget.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {

using test::UITestScene;
using Journal = std::vector<std::string>;

/// Writes every notification as "Name.What" (with the pointer id when it is not 0).
class PointerLog : public Behaviour, public IPointerHandler {
 public:
  explicit PointerLog(Journal& journal) : journal(journal) {}
  void OnClick() override { Note("Click"); }
  void OnPress(bool down) override { Note(down ? "Down" : "Up"); }
  void OnDoubleClick() override { Note("Double"); }
  void OnDragStart() override { Note("DragStart"); }
  void OnDrag(Vector2 delta) override {
    // Sums the deltas, so that a test can compare the total with the distance between press and
    // release.
    dragged += delta;
    Note("Drag");
  }
  void OnDragEnd() override { Note("DragEnd"); }
  void OnScroll(float delta) override { Note("Scroll" + std::to_string(static_cast<int>(delta))); }
  void OnHover(bool over) override { Note(over ? "Enter" : "Leave"); }
  Vector2 dragged;

 private:
  // Asks for the current pointer during the callback, when it is the one being reported. Pointer 0
  // or no pointer gives "B.Down", pointer 2 gives "Pad.Up#2".
  void Note(const std::string& what) {
    const UIEventSystem::PointerState* p = UIEventSystem::CurrentPointer();
    std::string entry = GetGameObject().Name() + "." + what;
    if (p && p->id != 0) entry += "#" + std::to_string(p->id);
    journal.push_back(entry);
  }
  Journal& journal;
};

struct Fixture {
  UITestScene ui;
  Journal journal;

  // Makes a sprite that can be hit and can report it. SetInteractive is needed for the hit and
  // PointerLog for the journal; the depth counts among widgets of the same panel.
  UISprite* Button(const std::string& name, Vector2 centre, float w, float h, int depth = 0,
                   GameObject* parent = nullptr) {
    UISprite* s = ui.Add<UISprite>(name, centre, w, h, parent);
    s->SetDepth(depth);
    s->SetInteractive(true);
    s->GetGameObject().AddComponent<PointerLog>(journal);
    return s;
  }
  Vector2 Px(Vector2 p) const { return ui.Px(p); }
};

TEST(UIEventSystem, TheTopmostInteractiveWidgetByDepthReceivesThePress) {
  Fixture f;
  f.Button("Low", {0, 0}, 100, 100, 1);
  f.Button("High", {20, 0}, 100, 100, 5);
  UISprite* cover = f.ui.Add<UISprite>("Decoration", {0, 0}, 400, 400);  // drawn in front, not interactive
  cover->SetDepth(50);
  // High spans x from -30 to 70, so -40 falls only within Low, which spans -50 to 50.
  f.ui.pointer.Tap(f.Px({-40, 0}));  // only Low is here
  f.ui.pointer.Tap(f.Px({0, 0}));    // both: High is in front
  // Misses both buttons and adds no entry. High remains the selected object afterwards, so a tap
  // on nothing does not clear the selection.
  f.ui.pointer.Tap(f.Px({300, 300}));
  f.ui.Frames(1);
  const Journal expected = {"Low.Down", "Low.Up", "Low.Click", "High.Down", "High.Up", "High.Click"};
  EXPECT_EQ(f.journal, expected);
  EXPECT_EQ(f.ui.events->SelectedObject()->Name(), "High");
}

TEST(UIEventSystem, PanelDepthOutranksWidgetDepthAndHiddenWidgetsAreSkipped) {
  Fixture f;
  UIPanel* dialog = f.ui.Add<UIPanel>("Dialog", {0, 0}, 1, 1);
  dialog->SetDepth(10);
  UIPanel* hud = f.ui.Add<UIPanel>("Hud", {0, 0}, 1, 1);
  // Widget depth 999 still loses to depth 0 below, because the dialog's panel depth of 10 is
  // compared first.
  f.Button("HudButton", {0, 0}, 100, 100, 999, &hud->GetGameObject());
  UISprite* ok = f.Button("Ok", {0, 0}, 100, 100, 0, &dialog->GetGameObject());
  f.ui.pointer.Tap(f.Px({0, 0}));
  f.ui.Frames(1);
  // With Ok inactive, the same tap has to fall through to HudButton behind it.
  ok->GetGameObject().SetActive(false);
  f.ui.pointer.Tap(f.Px({0, 0}));
  f.ui.Frames(1);
  // Here the object stays active and only its sprite is disabled, which must be enough to take it
  // out of hit testing.
  hud->GetGameObject().GetComponentInChildren<UISprite>()->SetEnabled(false);  // now nothing is hit
  f.ui.pointer.Tap(f.Px({0, 0}));
  f.ui.Frames(1);
  const Journal expected = {"Ok.Down",        "Ok.Up",        "Ok.Click",
                            "HudButton.Down", "HudButton.Up", "HudButton.Click"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, MovingPastTheThresholdDragsInsteadOfClicking) {
  struct Case {
    std::vector<Vector2> path;  // root-space points after the press at (0, 0)
    Journal expected;
    Vector2 dragged;
  };
  // Distance is measured from the press: (6, 8) is exactly 10 and still no drag, (8, 8) is about
  // 11.3 and starts one. The drag total must be (6, 20), the full offset from the press, so the
  // first Drag also has to carry the movement made before the threshold was passed.
  const Case cases[] = {
      {{{4, 3}}, {"B.Down", "B.Up", "B.Click"}, {0, 0}},  // 5 px: still a tap
      {{{6, 8}, {8, 8}, {6, 20}},                         // 10 px is not yet past the threshold
       {"B.Down", "B.DragStart", "B.Drag", "B.Drag", "B.Up", "B.DragEnd"},
       {6, 20}},
      // Back inside the threshold after dragging: still a drag, no click.
      {{{30, 0}, {1, 0}}, {"B.Down", "B.DragStart", "B.Drag", "B.Drag", "B.Up", "B.DragEnd"}, {1, 0}},
      // Dragged off the widget: the drag stays with it.
      {{{500, 0}}, {"B.Down", "B.DragStart", "B.Drag", "B.Up", "B.DragEnd"}, {500, 0}},
  };
  for (const Case& c : cases) {
    // A new scene per case, so no press, journal entry or drag total carries over.
    Fixture f;
    f.Button("B", {0, 0}, 100, 100);
    f.ui.pointer.Down(f.Px({0, 0}));
    for (Vector2 p : c.path) f.ui.pointer.Move(f.Px(p));
    f.ui.pointer.Up(f.Px(c.path.back()));
    f.ui.Frames(1);
    EXPECT_EQ(f.journal, c.expected) << "path ends at " << c.path.back().x << "," << c.path.back().y;
    EXPECT_EQ(f.ui.scene.Find("B")->GetComponent<PointerLog>()->dragged, c.dragged);
  }
}

TEST(UIEventSystem, ReleasingElsewhereEndsThePressWithoutAClick) {
  Fixture f;
  f.Button("A", {-100, 0}, 50, 50);
  f.Button("B", {100, 0}, 50, 50);
  // A and B are 200 apart, far below 1000, so no drag begins. The click is then missing only
  // because the release landed on another object.
  f.ui.events->SetDragThreshold(1000);  // a long way without dragging
  f.ui.pointer.Down(f.Px({-100, 0}));
  f.ui.pointer.Up(f.Px({100, 0}));
  f.ui.Frames(1);
  const Journal expected = {"A.Down", "A.Up"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, DoubleClickNeedsTwoClicksOnTheSameObjectWithinTheWindow) {
  struct Case {
    const char* name;
    float gap;  // seconds of real time between the two taps
    const char* second;
    int doubles;
  };
  // The window is 0.25 s and its end is excluded: 0.2375 s makes a double click, exactly 0.25 s
  // does not.
  const Case cases[] = {
      {"quick", 0.125f, "A", 1},        {"just inside", 0.125f * 1.9f, "A", 1},  // 0.2375 s
      {"at the window", 0.25f, "A", 0}, {"too slow", 0.375f, "A", 0},
      {"other object", 0.125f, "B", 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.Button("A", {-100, 0}, 50, 50);
    f.Button("B", {100, 0}, 50, 50);
    f.ui.Frames(1);
    f.ui.pointer.Tap(f.Px({-100, 0}));
    // This frame handles the first tap. The second tap is handled in the frame of length gap, so
    // the two clicks lie exactly gap apart.
    f.ui.scene.Frame(0.125f);
    f.ui.pointer.Tap(f.Px({std::string(c.second) == "A" ? -100.0f : 100.0f, 0}));
    f.ui.scene.Frame(c.gap);
    int doubles = 0;
    for (const std::string& e : f.journal) doubles += e.ends_with(".Double") ? 1 : 0;
    EXPECT_EQ(doubles, c.doubles) << c.name;
    if (c.doubles == 1) {
      EXPECT_EQ(f.journal.back(), "A.Double") << "sent after the second click";
    }
  }
}

TEST(UIEventSystem, ThreeQuickClicksMakeOneDoubleClick) {
  Fixture f;
  f.Button("A", {0, 0}, 50, 50);
  // The taps are 0.05 s apart, well inside the window. The second completes a double click and
  // uses up the first, so the third has no partner and gives a plain click.
  for (int i = 0; i < 3; ++i) {
    f.ui.pointer.Tap(f.Px({0, 0}));
    f.ui.Frames(1, 0.05f);
  }
  const Journal expected = {"A.Down",  "A.Up",     "A.Click", "A.Down", "A.Up",
                            "A.Click", "A.Double", "A.Down",  "A.Up",   "A.Click"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, EachPointerPressesAndReleasesOnItsOwnAndTouchesAreCounted) {
  Fixture f;
  UISprite* pad = f.Button("Pad", {0, 0}, 400, 400);
  UISprite* other = f.Button("Other", {500, 0}, 100, 100);
  // Fingers 1 and 2 are both on Pad, finger 3 is on Other. Each press must be tracked by its
  // pointer id, not by the widget it hit.
  f.ui.pointer.Down(f.Px({-50, 0}), 1);
  f.ui.pointer.Down(f.Px({50, 0}), 2);
  f.ui.pointer.Down(f.Px({500, 0}), 3);
  f.ui.Frames(1);
  EXPECT_EQ(f.ui.events->TouchCount(*pad), 2);
  EXPECT_EQ(f.ui.events->TouchCount(*other), 1);

  f.ui.pointer.Move(f.Px({-50, 100}), 1);  // one finger drags, the other rests
  f.ui.Frames(1);
  EXPECT_EQ(f.ui.events->DragCount(*pad), 1);
  // Lists the dragging finger as well as the resting one; finger 1 comes first and finger 2 still
  // has its own position.
  const auto on = f.ui.events->PointersOn(*pad);
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0]->id, 1);
  EXPECT_EQ(on[1]->position, f.Px({50, 0}));

  // Finger 2 never moved, so it still clicks although finger 1 is dragging the same widget. Finger
  // 1 later ends with Up and DragEnd and no click.
  f.ui.pointer.Up(f.Px({50, 0}), 2);
  f.ui.Frames(1);
  EXPECT_EQ(f.ui.events->TouchCount(*pad), 1);
  f.ui.pointer.Up(f.Px({-50, 100}), 1);
  f.ui.pointer.Up(f.Px({500, 0}), 3);
  f.ui.pointer.Up(f.Px({500, 0}), 3);  // a second release of the same finger is ignored
  f.ui.Frames(1);
  EXPECT_EQ(f.ui.events->TouchCount(*pad), 0);
  EXPECT_EQ(f.ui.events->TouchCount(*other), 0);
  const Journal expected = {"Pad.Down#1",    "Pad.Down#2", "Other.Down#3", "Pad.DragStart#1",
                            "Pad.Drag#1",    "Pad.Up#2",   "Pad.Click#2",  "Pad.Up#1",
                            "Pad.DragEnd#1", "Other.Up#3", "Other.Click#3"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, APressWithoutItsReleaseIsClosedBeforeTheNextPress) {
  Fixture f;
  f.Button("A", {-100, 0}, 50, 50);
  f.Button("B", {100, 0}, 50, 50);
  f.ui.pointer.Down(f.Px({-100, 0}));
  // The same pointer goes down again without an Up. The press on A is finished first, as if lifted
  // where it was, so A gets both Up and Click before B.Down.
  f.ui.pointer.Down(f.Px({100, 0}));
  f.ui.Frames(1);
  const Journal expected = {"A.Down", "A.Up", "A.Click", "B.Down"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, ScrollGoesToTheObjectUnderThePointerAndFreeMovesHover) {
  Fixture f;
  f.Button("A", {-100, 0}, 50, 50);
  f.Button("B", {100, 0}, 50, 50);
  // Reaches B by position alone, with no hover before it, and does not itself cause B.Enter.
  f.ui.pointer.Scroll(f.Px({100, 0}), 3);
  f.ui.pointer.Scroll(f.Px({0, 300}), 1);  // nothing there
  f.ui.pointer.Move(f.Px({-100, 0}));
  // Still within A, which spans -125 to -75, so no second Enter is expected.
  f.ui.pointer.Move(f.Px({-90, 0}));
  f.ui.Frames(1);
  EXPECT_EQ(f.ui.events->HoveredObject()->Name(), "A");
  // The old object hears Leave before the new one hears Enter.
  f.ui.pointer.Move(f.Px({100, 0}));
  f.ui.Frames(1);
  const Journal expected = {"B.Scroll3", "A.Enter", "A.Leave", "B.Enter"};
  EXPECT_EQ(f.journal, expected);
}

TEST(UIEventSystem, OnlyEnabledHandlersOnActiveObjectsHearNotifications) {
  Fixture f;
  UISprite* b = f.Button("B", {0, 0}, 50, 50);
  auto& listener = UIEventListener::Get(b->GetGameObject());
  // A second Get has to return the existing listener, or callbacks would end up spread over
  // several components.
  EXPECT_EQ(&UIEventListener::Get(b->GetGameObject()), &listener);
  int clicks = 0;
  listener.Clicked.Add([&] { ++clicks; });
  // Silences this one component; the listener on the same object must still receive the click.
  b->GetGameObject().GetComponent<PointerLog>()->SetEnabled(false);
  f.ui.pointer.Tap(f.Px({0, 0}));
  f.ui.Frames(1);
  EXPECT_TRUE(f.journal.empty());
  EXPECT_EQ(clicks, 1);

  // Hidden while held: the release is not delivered to an inactive object.
  int releases = 0;
  listener.Pressed.Add([&](bool down) { releases += down ? 0 : 1; });
  f.ui.pointer.Down(f.Px({0, 0}));
  f.ui.Frames(1);
  b->GetGameObject().SetActive(false);
  f.ui.pointer.Up(f.Px({0, 0}));
  f.ui.Frames(1);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(clicks, 1);
}

TEST(UIEventSystem, AHandlerThatHidesItsObjectSilencesTheHandlersAfterIt) {
  Fixture f;
  UISprite* close = f.ui.Add<UISprite>("Close", {0, 0}, 50, 50);
  close->SetInteractive(true);
  // Added before PointerLog, so this listener hears the click first and hides the object.
  // PointerLog then misses Close.Click; with the two added the other way round the test would
  // prove nothing.
  UIEventListener::Get(close->GetGameObject()).Clicked.Add([&] { close->GetGameObject().SetActive(false); });
  close->GetGameObject().AddComponent<PointerLog>(f.journal);
  f.ui.pointer.Tap(f.Px({0, 0}));
  f.ui.Frames(1);
  const Journal expected = {"Close.Down", "Close.Up"};
  EXPECT_EQ(f.journal, expected);
  EXPECT_FALSE(close->GetGameObject().ActiveSelf());
}

TEST(UIEventSystem, StoppingTheSystemReleasesHeldPointers) {
  Fixture f;
  UISprite* b = f.Button("B", {0, 0}, 50, 50);
  f.ui.pointer.Down(f.Px({0, 0}));
  f.ui.pointer.Move(f.Px({0, 40}));
  f.ui.Frames(1);
  // The move of 40 had already begun a drag, so disabling sends Up and DragEnd but no Click. No
  // frame follows, which means the release must happen inside this call.
  f.ui.events->SetEnabled(false);
  EXPECT_EQ(f.ui.events->TouchCount(*b), 0);
  const Journal expected = {"B.Down", "B.DragStart", "B.Drag", "B.Up", "B.DragEnd"};
  EXPECT_EQ(f.journal, expected);
}

}  // namespace
}  // namespace sv
