/*
 * Forwards a component's requests to the object and scene that own it, so the owner must be set
 * before these methods are used. Enable changes go to the scene's SyncEnabled, and routines to its
 * scheduler, keyed by component and name.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"

namespace sv {

Transform& Component::GetTransform() const { return owner->GetTransform(); }
Scene& Component::GetScene() const { return owner->GetScene(); }
bool Component::IsActiveAndEnabled() const { return IsEnabledSelf() && owner->ActiveInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Before Awake only the flag is stored.
  if (IsAwoken()) GetScene().SyncEnabled(*this);
}

void Behaviour::StartRoutine(std::string_view name, Routine routine) {
  if (!GetGameObject().ActiveInHierarchy() || IsDestroyed()) {
    Log::Warning("routine: \"" + std::string(name) + "\" not started: object \"" + GetGameObject().Name() +
                 "\" is inactive");
    return;
  }
  GetScene().Routines().Start(*this, name, std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { GetScene().Routines().Stop(*this, &name); }
// The null name selects all of this component's routines, unlike an empty name, which is still
// passed by pointer.
void Behaviour::StopAllRoutines() { GetScene().Routines().Stop(*this, nullptr); }
bool Behaviour::IsRoutineRunning(std::string_view name) const {
  return GetScene().Routines().IsRunning(*this, name);
}

}  // namespace sv
