#pragma once
// An input device that plays back recorded changes: the changes queued for a frame land at its
// BeginFrame in their recorded order, through the same bookkeeping the hardware feeds, so every reading
// is what the recorded device gave.

#include <vector>

#include "platform/input/BufferedInput.h"

namespace sv {

class ReplayInput final : public BufferedInput {
 public:
  /// The changes the next BeginFrame takes, after any queued before.
  void Queue(const std::vector<DeviceChange>& changes) {
    pending.insert(pending.end(), changes.begin(), changes.end());
  }

  void BeginFrame(float unscaledDeltaTime) override;
  /// Recordings are made on desktops, which have no tilt sensor: the replay offers none either, so the
  /// control choices come out as they did.
  bool HasAccelerometer() const override { return false; }

 private:
  std::vector<DeviceChange> pending;
};

}  // namespace sv
