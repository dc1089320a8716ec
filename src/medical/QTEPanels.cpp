/*
 * Assembles four hidden mini-game panels out of sprites, labels and marker objects, and wires them
 * to their game components. A builder first calls MakeFrame for the common parts, adds the widgets
 * of its own game, and then puts the game component on the panel and fills its fields. That order
 * matters: the panel is inactive from the start, so the component finds its references in place
 * when it first wakes. The two handle games also share MakeTrack, whose markers define the line
 * the handle moves on. BuildAll runs the four builders and hands their components to the manager.
 */
#include "medical/QTEPanels.h"

#include "medical/BreakingComponent.h"
#include "medical/BreatheComponent.h"
#include "medical/HeartComponent.h"
#include "medical/MedicalAtlas.h"
#include "medical/QTEClickable.h"
#include "medical/QTEDraggable.h"
#include "medical/SlidingComponent.h"
#include "medical/UIParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv::QTEPanels {
namespace {

// Panel size and the straight track the handle games share, in UI units.
constexpr float kWidth = 600.0f;
constexpr float kHeight = 340.0f;
// Half the track's length: it runs from x = -230 to 230, 460 units in all. With the 72-unit handle
// centred on an end, the picture reaches x = 266, still inside the panel's edge at 300.
constexpr float kTrackHalf = 230.0f;
constexpr float kTrackY = -30.0f;
constexpr Color kHandle = Color::white();
constexpr Color kAccent{1.0f, 0.82f, 0.29f};

// What a builder needs after the shared part is made: the panel to add widgets and the game to,
// and the label that becomes the game's keyLabel.
struct Frame {
  GameObject* panel = nullptr;
  UILabel* key = nullptr;
};

// The shared part of every panel: a hidden panel object named after the mini-game, a backdrop, the
// title and hint, and a chip at the bottom showing the key to use.
Frame MakeFrame(GameObject& parent, std::string name, std::string_view title, std::string_view hint) {
  // Done before the first sprite is made, since the sprites refer to the atlas by name. With no
  // UIRoot above the parent this step is skipped and the panel is still built.
  if (UIRoot* root = parent.GetComponentInParent<UIRoot>()) MedicalAtlas::Install(*root, parent.GetScene());
  Frame f;
  f.panel = parent.GetScene().CreateGameObject(std::move(name), &parent.GetTransform());
  f.panel->SetActive(false);  // so the mini-game's Awake waits for its first start, when its fields are set
  auto* panel = f.panel->AddComponent<UIPanel>();
  panel->SetSize(kWidth, kHeight);
  panel->SetDepth(40);
  UIParts::Sprite(*f.panel, "Backdrop", "Panel", {0, 0}, {kWidth, kHeight}, Color(0.06f, 0.08f, 0.12f, 0.88f),
                  0)
      ->SetType(UISprite::Type::Sliced);
  UIParts::Label(*f.panel, "Title", title, {0, 135}, {kWidth - 40, 40}, 30, Color::white());
  UIParts::Label(*f.panel, "Hint", hint, {0, 100}, {kWidth - 40, 30}, 20, Color(0.75f, 0.8f, 0.88f));
  UIParts::Sprite(*f.panel, "KeyChip", "Panel", {0, -140}, {150, 40}, kAccent, 1)
      ->SetType(UISprite::Type::Sliced);
  // Starts empty, because the key to show is not known here; the game receives this label and
  // fills it. It is 10 units narrower and 6 lower than the chip, which leaves a small margin
  // around the text.
  f.key = UIParts::Label(*f.panel, "Key", "", {0, -140}, {140, 34}, 22, Color(0.1f, 0.1f, 0.12f));
  // UIParts::Label takes no depth, so it is set here to put the text above the chip at depth 1.
  f.key->SetDepth(2);
  return f;
}

// The bar, its two end markers and a draggable round handle; the handle is returned.
QTEDraggable* MakeTrack(GameObject& panel, Transform*& origin, Transform*& end) {
  UIParts::Sprite(panel, "Track", "Bar", {0, kTrackY}, {2 * kTrackHalf, 16}, Color(0.35f, 0.4f, 0.5f), 1)
      ->SetType(UISprite::Type::Sliced);
  // Both markers are children of the panel, like the handle, so their local positions can be
  // subtracted and used directly as handle positions. Here that gives the direction (1, 0, 0) and
  // a length of 460.
  origin = &UIParts::Empty(panel, "Origin", {-kTrackHalf, kTrackY})->GetTransform();
  end = &UIParts::Empty(panel, "End", {kTrackHalf, kTrackY})->GetTransform();
  // Placed on the origin marker, which matches a game that starts at distance 0. Depth 4 keeps it
  // above the bar (1), the sliding goal (2) and the breathing arrow (3).
  UISprite* handle = UIParts::Sprite(panel, "Handle", "Circle", {-kTrackHalf, kTrackY}, {72, 72}, kHandle, 4);
  handle->SetInteractive(true);
  // The draggable sits on the sprite's own object, so moving its transform moves the picture too.
  return handle->GetGameObject().AddComponent<QTEDraggable>();
}

}  // namespace

BreatheComponent* BuildBreathe(GameObject& parent, std::string name) {
  Frame f = MakeFrame(parent, std::move(name), "Breathe with the patient",
                      "Keep the handle on the arrow as it moves");
  Transform* origin = nullptr;
  Transform* end = nullptr;
  QTEDraggable* handle = MakeTrack(*f.panel, origin, end);
  // The arrow starts level with the left end of the track and 52 units above it, at y = -30 + 52 =
  // 22.
  UISprite* target =
      UIParts::Sprite(*f.panel, "Target", "Arrow", {-kTrackHalf, kTrackY + 52}, {44, 44}, kAccent, 3);
  auto* game = f.panel->AddComponent<BreatheComponent>();
  game->draggable = handle;
  game->targetObject = &target->GetTransform();
  // The track's direction and length are worked out once, in QTETrackGame::Awake, so both markers
  // and the handle must be set before the panel is first activated.
  game->origin = origin;
  game->end = end;
  game->keyLabel = f.key;
  return game;
}

HeartComponent* BuildHeart(GameObject& parent, std::string name) {
  Frame f = MakeFrame(parent, std::move(name), "Shock on the beat",
                      "Press when the heart is biggest, three times in a row");
  // Left of the middle, to leave room for the charger: the 210-unit ring spans x from -155 to 55,
  // the charger from 178 to 222.
  const Vector2 centre{-50, -25};
  UISprite* invite =
      UIParts::Sprite(*f.panel, "Invite", "Ring", centre, {210, 210}, Color(0.5f, 1.0f, 1.0f), 1);
  // The ring and the hand below start hidden; the game gets both as fields.
  invite->GetGameObject().SetActive(false);
  UISprite* heart = UIParts::Sprite(*f.panel, "Heart", "Heart", centre, {150, 131}, Color::white(), 2);
  heart->SetInteractive(true);
  auto* clickable = heart->GetGameObject().AddComponent<QTEClickable>();
  UISprite* hand =
      UIParts::Sprite(*f.panel, "Hand", "Hand", {centre.x + 80, centre.y - 50}, {64, 64}, Color::white(), 3);
  hand->GetTransform().SetLocalEulerAngles({0, 0, 35});
  hand->GetGameObject().SetActive(false);
  UISprite* charger = UIParts::Sprite(*f.panel, "Charger", "Charger0", {200, -25}, {44, 132}, kAccent, 2);
  auto* game = f.panel->AddComponent<HeartComponent>();
  game->heartObject = clickable;
  game->clickSprite = invite;
  game->charger = charger;
  game->handPointer = hand;
  game->minSize = 0.8f;
  game->maxSize = 1.15f;
  game->keyLabel = f.key;
  return game;
}

SlidingComponent* BuildSliding(GameObject& parent, std::string name) {
  Frame f =
      MakeFrame(parent, std::move(name), "Slide to the end", "Push the handle into the green and let go");
  Transform* origin = nullptr;
  Transform* end = nullptr;
  QTEDraggable* handle = MakeTrack(*f.panel, origin, end);
  // The part of the track where letting go wins.
  const float start = -kTrackHalf + SlidingComponent::WinFraction * 2 * kTrackHalf;
  UIParts::Sprite(*f.panel, "Goal", "Bar", {(start + kTrackHalf) / 2, kTrackY}, {kTrackHalf - start, 16},
                  Color(0.3f, 0.9f, 0.45f), 2)
      ->SetType(UISprite::Type::Sliced);
  auto* game = f.panel->AddComponent<SlidingComponent>();
  game->draggable = handle;
  game->origin = origin;
  game->end = end;
  game->keyLabel = f.key;
  return game;
}

BreakingComponent* BuildBreaking(GameObject& parent, std::string name) {
  Frame f = MakeFrame(parent, std::move(name), "Break it free", "Press as fast as you can");
  UISprite* object =
      UIParts::Sprite(*f.panel, "Object", "Circle", {0, -20}, {100, 100}, Color(1.0f, 0.55f, 0.2f), 2);
  object->SetInteractive(true);
  // A child of the round object, not of the panel, so the text follows when that object is moved
  // or scaled; {0, 0} is therefore the object's centre.
  UIParts::Label(object->GetGameObject(), "Text", "Break", {0, 0}, {100, 30}, 24, Color(0.1f, 0.1f, 0.12f))
      ->SetDepth(3);
  auto* game = f.panel->AddComponent<BreakingComponent>();
  game->growingObject = object->GetGameObject().AddComponent<QTEClickable>();
  game->startSize = 1.0f;
  game->minSize = 0.75f;
  game->maxSize = 2.0f;
  game->keyLabel = f.key;
  return game;
}

// Nothing here looks for existing panels, so a second call makes another set and appends it as
// well.
void BuildAll(GameObject& parent, QTEManager& manager) {
  manager.QTEs.emplace_back(BuildBreathe(parent));
  manager.QTEs.emplace_back(BuildHeart(parent));
  manager.QTEs.emplace_back(BuildSliding(parent));
  manager.QTEs.emplace_back(BuildBreaking(parent));
}

}  // namespace sv::QTEPanels
