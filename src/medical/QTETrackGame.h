#pragma once
// The base of the handle games (breathing and sliding): a handle moved along a straight track by
// dragging it, or by the arrow keys or a stick. The track runs from `origin` to `end`, siblings of
// the handle in the panel.

#include "medical/QTEComponent.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class QTEDraggable;
class Transform;

class QTETrackGame : public QTEComponent {
 public:
  /// The handle (scene).
  Ref<QTEDraggable> draggable;
  /// The two ends of the track (scene).
  Ref<Transform> origin;
  Ref<Transform> end;
  /// Keys and sticks: fractions of the track per second at full deflection.
  float keyTrackSpeed = 1.0f;

  /// Unit vector of the track in the panel's space and its length (local units), set when the panel
  /// is first shown; the zero vector for a track shorter than 0.00001.
  Vector3 direction;
  float magnitude = 0.0f;

  /// The handle's place as a fraction of the track; 0 on a track of no length.
  float PropProgress() const;
  /// A drag of the handle in interface units: turned into the panel's frame and projected on the track.
  void Drag(Vector2 delta);

 protected:
  /// The handle's distance from origin, 0..magnitude.
  virtual float HandleDistance() const = 0;
  virtual void SetHandleDistance(float distance) = 0;

  /// Sets up the track and subscribes to the handle.
  void Awake() override;
  void OnDestroy() override;
  /// Moves the handle by this frame's keys; returns their push along the track (-1..1).
  float ApplyKeys(float dt);
  /// The local position `distance` along the track.
  Vector3 PointAt(float distance) const;

 private:
  float Along(Vector2 delta) const;
  void MoveHandle(float distance);
};

}  // namespace sv
