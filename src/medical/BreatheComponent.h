#pragma once
// The breathing mini-game: keep a handle on a target that swings along a track with the breathing
// rhythm (one full swing every 2π s). Every second on target adds a second, every second off takes
// one away; 2π s of net match wins. The handle stays where the finger left it.

#include "medical/QTETrackGame.h"

namespace sv {

class Transform;

class BreatheComponent : public QTETrackGame {
 public:
  /// The handle within this of the target (as fractions of the track) is on target.
  static constexpr float MatchWindow = 0.2f;
  /// Seconds of net match that win.
  static constexpr float WinSeconds = 6.2831855f;

  /// The marker of the moving target, a sibling of the handle (scene).
  Ref<Transform> targetObject;

  /// The handle's distance from origin along the track, 0..magnitude (local units).
  float draggingPosition = 0.0f;
  /// The target's place as a fraction of the track, 0..1.
  float targetPosition = 0.0f;
  /// Seconds of accumulated match.
  float progress = 0.0f;

  void StartComponent(QTEManager& qteManager) override;
  /// Hides the panel and forgets the accumulated match.
  void Close() override;

 protected:
  float HandleDistance() const override { return draggingPosition; }
  void SetHandleDistance(float distance) override { draggingPosition = distance; }
  void Update() override;
};

}  // namespace sv
