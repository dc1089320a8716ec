#pragma once
// One figure of a patient. A patient is shown as up to three figures sharing a person index: lying at
// the scene, on the stretcher and inside the ambulance. While the mission controller shows a patient
// without a pulse the figure's animator is switched off, so they lie still; it stays off after the
// pulse comes back (the treatment moves on to the stretcher's own figure).

#include "missions/NPCHandler.h"

namespace sv {

class InjuredNPC : public NPCHandler {
 public:
  /// Which patient of the job this figure shows (0 for the first).
  int injuredPersonIndex = 0;
  /// The animator has not been switched off by a missing pulse.
  bool animatorActive = true;

 protected:
  void Update() override;
};

}  // namespace sv
