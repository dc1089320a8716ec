#pragma once
// Puts a few of the walkers round the site of the running ambulance job (the first place its steps
// point the player to) and lets them walk on when the job ends.

#include "platform/core/Component.h"

namespace sv {

class JobSiteBystanders : public Behaviour {
 protected:
  void Update() override;

 private:
  bool watching = false;
};

}  // namespace sv
