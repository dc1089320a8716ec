/*
 * Makes the step's own data reachable through the running job, then passes control on, and words
 * the brief from the kind of emergency and the head count.
 */
#include "missions/MissionInfo.h"

#include "missions/AmbulanceMission.h"
#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void MissionInfo::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  // Set before the next step is triggered, so that a step started from there already finds the
  // job's data. With no running job the step still passes on.
  if (AmbulanceMission* mission = manager->ActiveMission()) mission->missionInfo = this;
  TriggerNextComponent();
}

std::string MissionInfo::GetDestinationBrief() const {
  // Zero counts as one person here. For SICK, 1 gives "Reports of person collapsed" and 2 gives
  // "Reports of people collapsed".
  const bool one = peopleToSave < 2;
  switch (missionType) {
    case MissionType::ACCIDENT_INJURED:
      return std::string("Urgent injured ") + (one ? "person" : "people") +
             " in need of medical attention!\n[c][333333]Attend scene & transport to hospital immediately.";
    case MissionType::SICK:
      return std::string("Reports of ") + (one ? "person" : "people") +
             " collapsed in the street!\n[c][333333]Critical condition urgent response required.";
    case MissionType::FIRE_INJURED:
      return std::string(
                 "Active building fire needs medical response!\n[c][333333]Respond and attend to the ") +
             (one ? "victim" : "victims") + " on scene.";
    case MissionType::INDOORS:
      return std::string("Reports of ") + (one ? "a person who has" : "people who have") +
             " fallen in a building.\n[c][333333]Immediate medical attention needed.";
    case MissionType::CRIME_INJURED:
      return "Police require urgent medical at failed robbery.\n[c][333333]Attend the scene immediately.";
    case MissionType::INDOORSFIRE:
      return "Indoor medical needed after building fire!\n[c][333333]Need medical response ASAP.";
    case MissionType::DOUBLE:
      return "We've got reports of double injuries.\n[c][333333]Immediate medical response needed!";
  }
  // Every enumerator returns above, so this is reached by a value outside the enumeration, such as
  // a number cast to MissionType.
  return "Someone needs medical attention!\n[c][333333]Find them now!";
}

}  // namespace sv
