#pragma once
// The flashing siren lights of a vehicle. Each light repeats on its own: off for its start delay,
// on for its on-duration, off for its wait, then again from the start.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class SirenHandler : public Behaviour {
 public:
  bool SirenActive = false;
  /// The light effects switched on and off (any behaviour with an enabled flag).
  std::vector<Ref<Behaviour>> SirenLights;
  /// Seconds per light: start delay, on-duration and wait of each period.
  std::vector<float> SirenTimingsStart;
  std::vector<float> SirenTimingsEnd;
  std::vector<float> SirenTimingsWait;
  /// Seconds into each light's period; filled with 0 on creation.
  std::vector<float> SirenCounters;

  /// Stores the flag; switching off turns every light off at once. Counters keep their place.
  void SetSirenState(bool Active);
  /// Counters back to 0 and every light off.
  void CounterReset();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void AllLightsOff();
  float Timing(const std::vector<float>& list, size_t i) const { return i < list.size() ? list[i] : 0.0f; }
};

}  // namespace sv
