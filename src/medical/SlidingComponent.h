#pragma once
// The sliding mini-game: push a handle along a track past 85 % of its length and let go there. Let
// go any earlier and the handle springs back; holding it at the end never wins.

#include "medical/QTEComponent.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class QTEDraggable;
class Transform;

class SlidingComponent : public QTEComponent {
 public:
  /// Let go beyond this fraction of the track to win.
  static constexpr float WinFraction = 0.85f;
  /// The handle springs back by this part of its distance per second (clamped to the whole).
  static constexpr float SpringRate = 5.0f;

  /// The handle (scene).
  Ref<QTEDraggable> draggable;
  /// The two ends of the track, siblings of the handle (scene).
  Ref<Transform> origin;
  Ref<Transform> end;
  /// Keys and sticks: fractions of the track per second at full deflection.
  float keyTrackSpeed = 1.5f;

  /// The handle's distance from origin, 0..magnitude (local units).
  float progress = 0.0f;
  /// Unit vector of the track and its length, set when the panel is first shown.
  Vector3 direction;
  float magnitude = 0.0f;

  /// The handle's place as a fraction of the track.
  float PropProgress() const;

  void StartComponent(QTEManager& qteManager) override;
  /// Hides the panel and puts the handle back at the start.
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
