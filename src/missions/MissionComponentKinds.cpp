// The one table from a component's kind to its class: making a new one and copying one.

#include <typeinfo>

#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/ExitInteriorComponent.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionComponent.h"
#include "missions/MissionInfo.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/PopPersistantCondition.h"
#include "missions/StretcherObstacles.h"

namespace sv {

namespace {

using Type = MissionComponent::ComponentType;

struct Kind {
  const std::type_info& cls;
  std::unique_ptr<MissionComponent> (*make)(Type);
  std::unique_ptr<MissionComponent> (*copy)(const MissionComponent&);
};

template <class T>
Kind KindOf() {
  return {typeid(T), [](Type type) -> std::unique_ptr<MissionComponent> { return std::make_unique<T>(type); },
          [](const MissionComponent& c) -> std::unique_ptr<MissionComponent> {
            return std::make_unique<T>(static_cast<const T&>(c));
          }};
}

// Indexed by the kind's value.
const Kind kKinds[MissionComponent::ComponentTypeCount] = {
    KindOf<MissionComponent>(),
    KindOf<AmbulanceDestinationComponent>(),
    KindOf<FPSDestinationComponent>(),
    KindOf<InjuredInfo>(),
    KindOf<HealPerson>(),
    KindOf<MissionInfo>(),
    KindOf<PersonDestinationComponent>(),
    KindOf<LoadOntoStretcher>(),
    KindOf<PopPersistantCondition>(),
    KindOf<BackdoorDestination>(),
    KindOf<HospitalDestination>(),
    KindOf<LoadMission>(),
    KindOf<StretcherObstacles>(),
    KindOf<AmbulanceDestructableComponent>(),
    KindOf<EnterInteriorComponent>(),
    KindOf<ExitInteriorComponent>(),
    KindOf<PlayerDestructableComponent>(),
};

}  // namespace

std::unique_ptr<MissionComponent> MissionComponent::NewOfType(ComponentType type) {
  const int value = static_cast<int>(type);
  if (value < 1 || value >= ComponentTypeCount) return std::make_unique<MissionComponent>(type);
  // The class constructors taking a kind leave the authored defaults in place.
  return kKinds[value].make(type);
}

std::unique_ptr<MissionComponent> MissionComponent::Copy(const MissionComponent& component) {
  for (const Kind& kind : kKinds)
    if (typeid(component) == kind.cls) return kind.copy(component);
  // A class outside the table (none in the game) keeps what the base holds.
  return std::make_unique<MissionComponent>(component);
}

}  // namespace sv
