/*
 * Turns the room names written in the jobs' steps into pointers to the town's InteriorController
 * components. It first lists the rooms by name, then walks each job's steps in order, so that a
 * coming-out step gets the room of the going-in step before it. The results are written straight
 * into the shared job objects.
 */
#include "world/JobInteriors.h"

#include <map>
#include <string>

#include "missions/AmbulanceMission.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/ExitInteriorComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "player/InteriorController.h"
#include "world/CityLoader.h"

namespace sv {

void JobInteriors::OnEnable() {
  const CityObjects* city = town ? town->City() : nullptr;
  // Set only once a town is there, so an earlier enable leaves the binding to a later one.
  if (bound || !city) return;
  bound = true;
  // The rooms by the names the map's places give them, in the town's order.
  std::map<std::string, InteriorController*> rooms;
  // Names use the index in Interiors, so a skipped entry leaves a gap: without a root at 1,
  // interior/0 and interior/2 remain.
  for (size_t k = 0; k < city->Interiors.size(); ++k)
    if (GameObject* root = city->Interiors[k].Root)
      if (auto* room = root->GetComponent<InteriorController>())
        rooms["interior/" + std::to_string(k)] = room;

  using Type = MissionComponent::ComponentType;
  for (const std::shared_ptr<AmbulanceMission>& job : jobs) {
    InteriorController* inside = nullptr;  // the room of the last step that went in
    for (const auto& component : job->missionComponents) {
      if (component->type == Type::EnterInterior) {
        auto& enter = static_cast<EnterInteriorComponent&>(*component);
        auto found = rooms.find(enter.interior.Place);
        inside = found == rooms.end() ? nullptr : found->second;
        enter.interior.Target = inside;
        if (!inside)
          Log::Error("missions: job \"" + job->name + "\": the town has no room \"" + enter.interior.Place +
                     "\" to go into");
      } else if (component->type == Type::ExitInterior) {
        static_cast<ExitInteriorComponent&>(*component).interior = inside;
      }
    }
  }
}

}  // namespace sv
