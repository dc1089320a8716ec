#pragma once
// A patient's figure. One patient is shown by up to three figures sharing a person index: lying at the
// scene, on the stretcher, and inside the ambulance. A patient without a pulse lies still: while the
// mission controller shows no heartbeat the animator is switched off (and stays off after).

#include "missions/NPCHandler.h"

namespace sv {

class InjuredNPC : public NPCHandler {
 public:
  /// Which patient of the job this figure shows.
  int injuredPersonIndex = 0;
  bool animatorActive = true;

 protected:
  void Update() override;
};

}  // namespace sv
