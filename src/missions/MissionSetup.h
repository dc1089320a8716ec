#pragma once
// What a job puts into the scene while it runs (the wreck, the patients, the fires), as the job file
// describes it. The world builds one inactive object from it for each job; the job's LoadMission step
// shows it and hides it again when the job ends.

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

/// A spot in the scene: a map place, moved by `offset` metres in the place's own frame (x across, y up,
/// z along its facing). Job files write a bare place name when there is no offset.
struct PlaceSpot {
  std::string place;
  Vector3 offset;
};

struct MissionSetup {
  struct Patient {
    /// The map place the figure lies at ("site/accident/3/patient/0"); the patient's name in the job.
    std::string place;
    Vector3 offset;
    /// Which figure of the stretcher and the ambulance shows this patient.
    int personIndex = 0;
    /// The figure's clothes; empty for the default.
    std::string look;
  };
  std::vector<Patient> patients;
  /// Fires burning at the scene.
  std::vector<PlaceSpot> fires;
  /// Cars lying on a trapped person, to ram free.
  std::vector<PlaceSpot> wrecks;
  /// Things to break open on foot.
  std::vector<PlaceSpot> breakables;

  bool Empty() const { return patients.empty() && fires.empty() && wrecks.empty() && breakables.empty(); }
};

}  // namespace sv
