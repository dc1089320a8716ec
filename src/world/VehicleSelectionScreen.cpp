/*
 * Joins the BikeSelect screen to the vehicle roster. WireVehicleSelection adds the updater to the
 * screen, then walks the cards bound in the layout and gives card i the name and colours of roster
 * entry i. The helpers look widgets up by path below a card, and a path that finds nothing gives
 * null instead of stopping the wiring.
 */
#include "world/VehicleSelectionScreen.h"

#include <string_view>

#include "game/BikeSelectUpdater.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "screens/ScreenManager.h"
#include "world/InterfaceBinder.h"
#include "world/VehicleModel.h"

namespace sv {
namespace {

GameObject* Child(GameObject& card, std::string_view path) {
  Transform* t = card.GetTransform().Find(path);
  return t ? &t->GetGameObject() : nullptr;
}

// Goes through Child, so a missing object gives null before GetComponent is reached.
template <class T>
T* ChildComponent(GameObject& card, std::string_view path) {
  GameObject* go = Child(card, path);
  return go ? go->GetComponent<T>() : nullptr;
}

void Tint(GameObject& card, std::string_view path, Color color) {
  if (UISprite* sprite = ChildComponent<UISprite>(card, path)) sprite->SetColor(color);
}

// The paths must match the layout: a renamed object just leaves its pointer null here, with no
// error.
BikeSelection CardWidgets(GameObject& card) {
  BikeSelection c;
  c.UnlockMethodLabel = ChildComponent<UILabel>(card, "LockOverlay/UnlockMethodLabel");
  c.BottomLabel = ChildComponent<UILabel>(card, "BottomLabel");
  c.LockOverlay = Child(card, "LockOverlay");
  c.TopSpeedValue = ChildComponent<UILabel>(card, "TopSpeedValue");
  c.WaterCapacityValue = ChildComponent<UILabel>(card, "WaterCapacityValue");
  c.MileageValue = ChildComponent<UILabel>(card, "MileageValue");
  c.TopSpeedInnerBar = ChildComponent<UIWidget>(card, "TopSpeedBar/TopSpeedInnerBar");
  c.WaterCapacityInnerBar = ChildComponent<UIWidget>(card, "WaterBar/WaterCapacityInnerBar");
  c.BackgroundCar = Child(card, "BackgroundCar");
  return c;
}

}  // namespace

void WireVehicleSelection(const InterfaceBinder& b, const std::vector<VehicleRosterEntry>& roster) {
  const auto screenIndex = static_cast<size_t>(ScreenManager::ScreenType::BikeSelect);
  // The enum value doubles as the index into Screens(), so both the range and the slot are checked
  // first.
  if (screenIndex >= b.Screens().size() || !b.Screens()[screenIndex]) return;
  auto* updater = b.Screens()[screenIndex]->AddComponent<BikeSelectUpdater>();
  updater->MilesDrivenLabel = b.One<UILabel>("BikeSelectUpdater.MilesDrivenLabel");
  const std::vector<Ref<GameObject>> cards = b.All("BikeSelectUpdater.BikeOptions");
  for (size_t i = 0; i < cards.size(); ++i) {
    GameObject* card = cards[i].Get();
    if (!card) continue;
    // A card with no vehicle behind it would select nothing.
    if (i >= roster.size()) {
      // With five cards and three vehicles, cards 3 and 4 are hidden and stay out of BikeOptions.
      card->SetActive(false);
      continue;
    }
    updater->BikeOptions.push_back(CardWidgets(*card));
    if (UILabel* name = ChildComponent<UILabel>(*card, "Name"))
      name->SetText("[b]" + roster[i].Name + "[/b]");
    const VehicleLook look = VehicleLookFor(roster[i]);
    // Body and cab share one colour, and the band takes only the first livery colour, even for a
    // chequered look.
    Tint(*card, "BackgroundCar/Body", look.BodyColor);
    Tint(*card, "BackgroundCar/Cab", look.BodyColor);
    Tint(*card, "BackgroundCar/Band", look.LiveryColor);
  }
}

}  // namespace sv
