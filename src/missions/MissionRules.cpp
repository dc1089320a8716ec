/*
 * Checks a complete job for contradictions between its steps and throws at the first one found.
 * The name table is checked first, because the walk over the steps looks up references through it.
 * The walk goes in job order and keeps running counts, so that a step which undoes something must
 * follow the one that did it. Totals and patients come last, since they need the whole list.
 */
#include "missions/MissionRules.h"

#include <set>
#include <string>

#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceMission.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionInfo.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/StretcherObstacles.h"
#include "platform/content/ContentValue.h"

namespace sv {

namespace {

using Type = MissionComponent::ComponentType;

std::string At(int index) { return "missionComponents[" + std::to_string(index) + "]"; }

// Never returns, so callers carry on as if the condition held. Index 4 with field "Tool" reports
// "missionComponents[4].Tool"; an empty field reports the step alone.
[[noreturn]] void Fail(int index, std::string_view field, std::string what) {
  throw ContentError(field.empty() ? At(index) : At(index) + "." + std::string(field), std::move(what));
}

// The name of the InjuredInfo a step reads, or null for a step that reads none.
const std::string* InjuredReference(const MissionComponent& c) {
  // The casts are unchecked and rely on `type` matching the object's real class. A new kind of
  // step that reads an InjuredInfo needs a case here, or its reference goes unchecked.
  switch (c.type) {
    case Type::PersonDestination:
      return &static_cast<const PersonDestinationComponent&>(c).injuredInfoReference;
    case Type::HealPerson: return &static_cast<const HealPerson&>(c).injuredInfoReference;
    case Type::LoadOntoStretcher: return &static_cast<const LoadOntoStretcher&>(c).injuredInfoReference;
    case Type::BackdoorDestination: return &static_cast<const BackdoorDestination&>(c).injuredInfoReference;
    default: return nullptr;
  }
}

// How many stay-here conditions a step leaves behind when it closes.
int ConditionsPushed(const MissionComponent& c) {
  // Must agree with what the steps really push, because the count decides whether a later
  // PopPersistantCondition is accepted.
  switch (c.type) {
    case Type::AmbulanceDestination:
    case Type::HospitalDestination:
      return static_cast<const PersistantConditionComponent&>(c).persistantCondition ? 1 : 0;
    // This step can leave two conditions, one for proximity and one through its
    // FPSDestinationComponent base, so two later pops may be valid.
    case Type::PersonDestination:
      return (static_cast<const PersonDestinationComponent&>(c).addPersistantProximityCondition ? 1 : 0) +
             (static_cast<const FPSDestinationComponent&>(c).addPersistantCondition ? 1 : 0);
    case Type::FPSDesination:
      return static_cast<const FPSDestinationComponent&>(c).addPersistantCondition ? 1 : 0;
    default: return 0;
  }
}

void CheckNames(const AmbulanceMission& mission, const MissionInfo& info) {
  std::set<std::string> names;
  for (size_t i = 0; i < info.componentReferences.size(); ++i) {
    const ComponentReference& r = info.componentReferences[i];
    const std::string field = "componentReferences[" + std::to_string(i) + "]";
    if (r.name.empty()) Fail(0, field + ".name", "a step name must not be empty");
    // insert reports false for a name already in the set. Names must be unique because the lookup
    // takes the first match and would never reach a second.
    if (!names.insert(r.name).second) Fail(0, field + ".name", "the name \"" + r.name + "\" is used twice");
    if (r.index >= mission.Count())
      Fail(0, field + ".index", "the job has no step " + std::to_string(r.index));
  }
}

void CheckPatients(const AmbulanceMission& mission) {
  // Both sets span all LoadMission steps of the job, so a clash between two separate setups is
  // found as well.
  std::set<std::string> places;
  std::set<int> figures;
  for (int i = 0; i < mission.Count(); ++i) {
    if (mission[i]->type != Type::LoadMission) continue;
    for (const MissionSetup::Patient& p : static_cast<const LoadMission&>(*mission[i]).setup.patients) {
      if (!places.insert(p.place).second)
        Fail(i, "missionObject", "the patient at \"" + p.place + "\" is set up twice");
      // The person index selects the figure that shows the patient on the stretcher and in the
      // ambulance, so two patients with one index would share a figure.
      if (!figures.insert(p.personIndex).second)
        Fail(i, "missionObject", "two patients share the person index " + std::to_string(p.personIndex));
    }
  }
  // A second pass, so that all places are known by now and an InjuredInfo may stand before the
  // LoadMission that sets up its patient.
  for (int i = 0; i < mission.Count(); ++i) {
    if (mission[i]->type != Type::InjuredInfo) continue;
    const auto& injured = static_cast<const InjuredInfo&>(*mission[i]);
    if (!places.count(injured.Human.Place))
      Fail(i, "Human", "no LoadMission of the job sets up a patient at \"" + injured.Human.Place + "\"");
    if (injured.Tool == FPSToolType::STRETCHER || injured.Tool == FPSToolType::NONE)
      Fail(i, "Tool", "a patient is treated with the med kit, defibrillator, syringe or oxygen");
  }
}

}  // namespace

void CheckMissionRules(const AmbulanceMission& mission) {
  // The count is tested first, so an empty job never reaches mission[0]. The cast below depends on
  // this check.
  if (mission.Count() == 0 || mission[0]->type != Type::MissionInfo)
    Fail(0, "", "a job starts with its MissionInfo, which the later steps read");
  const auto& info = static_cast<const MissionInfo&>(*mission[0]);
  CheckNames(mission, info);
  // Gives null for a name the table lacks. It indexes the job directly, which is why CheckNames
  // has to refuse indices past the last step beforehand.
  auto named = [&](const std::string& name) -> const MissionComponent* {
    for (const ComponentReference& r : info.componentReferences)
      if (r.name == name) return mission[r.index];
    return nullptr;
  };

  int conditions = 0;
  int interiors = 0;
  int deliveries = 0;
  for (int i = 0; i < mission.Count(); ++i) {
    const MissionComponent& c = *mission[i];
    if (i > 0 && c.type == Type::MissionInfo) Fail(i, "type", "a job has one MissionInfo");
    if (const std::string* reference = InjuredReference(c)) {
      const MissionComponent* target = named(*reference);
      if (!target) Fail(i, "injuredInfoReference", "the job names no step \"" + *reference + "\"");
      if (target->type != Type::InjuredInfo)
        Fail(i, "injuredInfoReference", "\"" + *reference + "\" names a step that is not an InjuredInfo");
    }
    // Compares the step itself, not just its type. As a name stands for one step, a second
    // StretcherObstacles in the same job fails here.
    if (c.type == Type::StretcherObstacles && named(std::string(StretcherObstacles::ReferenceName)) != &c)
      Fail(i, "", "the rear-door step finds obstacles only under the name \"StretcherObstacles\"");
    // Counts what earlier steps left: after one push the first pop brings the count to 0 and
    // passes, the second brings it to -1 and fails. Conditions still held at the end are accepted.
    if (c.type == Type::PopPersistantCondition && --conditions < 0)
      Fail(i, "", "no earlier step left a condition to drop");
    if (c.type == Type::EnterInterior) ++interiors;
    // Works like the conditions: each exit uses up one earlier enter, and a job may end indoors.
    if (c.type == Type::ExitInterior && --interiors < 0) Fail(i, "", "the player is in no interior to leave");
    if (c.type == Type::HospitalDestination) ++deliveries;
    conditions += ConditionsPushed(c);
  }
  // The reverse of the check in the loop: there the step must bear the name, here the name must
  // belong to such a step. A job without the name passes.
  if (const MissionComponent* obstacles = named(std::string(StretcherObstacles::ReferenceName));
      obstacles && obstacles->type != Type::StretcherObstacles)
    Fail(0, "componentReferences", "\"StretcherObstacles\" names a step that is not a StretcherObstacles");
  // Each hospital run delivers one person, so peopleToSave = 2 needs exactly two
  // HospitalDestination steps.
  if (deliveries != info.peopleToSave)
    Fail(0, "peopleToSave",
         std::to_string(info.peopleToSave) + " to save, but the job has " + std::to_string(deliveries) +
             " hospital runs");
  CheckPatients(mission);
}

}  // namespace sv
