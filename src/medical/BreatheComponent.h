#pragma once
// The breathing mini-game: keep a handle on a target that swings along a track with the breathing
// rhythm (one full swing every 2π s). Every second on target adds a second, every second off takes
// one away; 2π s of net match wins. The handle stays where the finger left it.

#include "medical/QTEComponent.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class QTEDraggable;
class Transform;

class BreatheComponent : public QTEComponent {
 public:
  /// The handle within this of the target (as fractions of the track) is on target.
  static constexpr float MatchWindow = 0.2f;
  /// Seconds of net match that win.
  static constexpr float WinSeconds = 6.2831855f;

  /// The handle (scene).
  Ref<QTEDraggable> draggable;
  /// The marker of the moving target (scene).
  Ref<Transform> targetObject;
  /// The two ends of the track, siblings of the handle and the marker (scene).
  Ref<Transform> origin;
  Ref<Transform> end;
  /// Keys and sticks: fractions of the track per second at full deflection.
  float keyTrackSpeed = 1.0f;

  /// The handle's distance from origin along the track, 0..magnitude (local units).
  float draggingPosition = 0.0f;
  /// The target's place as a fraction of the track, 0..1.
  float targetPosition = 0.0f;
  /// Seconds of accumulated match.
  float progress = 0.0f;
  /// Unit vector of the track and its length, set when the panel is first shown.
  Vector3 direction;
  float magnitude = 0.0f;

  /// The handle's place as a fraction of the track.
  float PropProgress() const;

  void StartComponent(QTEManager& qteManager) override;
  /// Hides the panel and forgets the accumulated match.
  void Close() override;
  /// A drag of the handle in interface units.
  void Drag(Vector2 delta);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void MoveHandle(float distance);
};

}  // namespace sv
