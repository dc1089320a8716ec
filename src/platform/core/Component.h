#pragma once
// Components attach behaviour to a GameObject. The scene calls their lifecycle in a fixed order:
// Awake once when the object is first active, OnEnable/OnDisable as the component becomes active
// and enabled or stops being so, Start once before the first Update, then FixedUpdate, Update and
// LateUpdate every step and frame, and OnDestroy when the deferred destruction frees it.

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sv {

class GameObject;
class Transform;
class Scene;
struct Collision;  // defined by the physics layer
class Collider;    // defined by the physics layer

class Component : public Object {
 public:
  GameObject& GetGameObject() const { return *owner; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  /// Components without an enabled flag are always enabled.
  virtual bool IsEnabledSelf() const { return true; }
  /// Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// Awake has run.
  bool IsAwoken() const { return awoken; }

  // Physics and application messages, delivered by the engine layer to every live component of
  // the object concerned (disabled ones included, as the usual engines do).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  virtual void OnParticleCollision(GameObject&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner = nullptr;
  bool awoken = false;
  bool enabledState = false;  // OnEnable delivered and OnDisable not yet
};

/// A component with an enabled flag, per-frame callbacks and routines.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsEnabledSelf() const override { return enabled; }

  /// Lower runs earlier, for Start, FixedUpdate, Update and LateUpdate alike (0 by default).
  /// Read once, when the component is first awoken.
  virtual int ExecutionOrder() const { return 0; }
  int ExecutionOrderCached() const { return order; }

  /// Starts a routine under `name`; it runs at once up to its first wait. Refused (with a log line)
  /// while the object is inactive, as deactivation stops routines anyway.
  void StartRoutine(std::string_view name, Routine routine);
  void StartRoutine(Routine routine) { StartRoutine({}, std::move(routine)); }
  /// Stops every routine of this component started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 protected:
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

 private:
  friend class GameObject;
  friend class Scene;
  bool enabled = true;
  bool started = false;
  bool runnable = false;  // started, enabled, active and not being destroyed: gets per-frame calls
  int order = 0;
  uint64_t sequence = 0;  // creation order, breaks ties in ExecutionOrder
};

}  // namespace sv
