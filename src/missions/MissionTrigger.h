#pragma once
// The zone a destination step waits for: a trigger volume with a marker mesh. It waits for one physics
// body (the player's or the active vehicle's, set by the step that uses it) and is `triggered` while
// that body is inside. A zone that keeps its trigger for longer stays triggered after the body left
// until it is 25 m away, so a driver who overshoots a little is still on scene.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Collider;
class MeshRenderer;
class Rigidbody;

class MissionTrigger : public Behaviour {
 public:
  /// Once entered, stay triggered after leaving until the body is `KeepDistance` away (authored).
  bool keepTriggerForLongerDist = false;
  /// The awaited body is in the zone.
  bool triggered = false;
  /// The body this zone waits for; empty waits for nothing.
  Ref<Rigidbody> searchBody;
  /// The zone's marker; its own, taken on creation (may be empty).
  Ref<MeshRenderer> meshRenderer;
  /// The body left the volume of a zone that keeps its trigger for longer.
  bool allowUntrigger = false;

  /// Metres from the zone's position at which a kept trigger lets go.
  static constexpr float KeepDistance = 25.0f;

  /// Shows or hides the marker.
  void SetMarkerVisible(bool visible) const;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool IsSearchBody(const Collider& other) const;
};

}  // namespace sv
