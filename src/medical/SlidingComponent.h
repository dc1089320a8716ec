#pragma once
// The sliding mini-game: push a handle along a track past 85 % of its length and let go there. Let
// go any earlier and the handle springs back; holding it at the end never wins.

#include "medical/QTETrackGame.h"

namespace sv {

class SlidingComponent : public QTETrackGame {
 public:
  /// Let go beyond this fraction of the track to win.
  static constexpr float WinFraction = 0.85f;
  /// The handle springs back by this part of its distance per second (clamped to the whole).
  static constexpr float SpringRate = 5.0f;

  /// The handle's distance from origin, 0..magnitude (local units).
  float progress = 0.0f;

  SlidingComponent() { keyTrackSpeed = 1.5f; }

  void StartComponent(QTEManager& qteManager) override;
  /// Hides the panel and puts the handle back at the start.
  void Close() override;

 protected:
  float HandleDistance() const override { return progress; }
  void SetHandleDistance(float distance) override { progress = distance; }
  void Update() override;
};

}  // namespace sv
