/*
 * Bursts a target when the active vehicle's rigidbody enters its trigger, and moves the marker
 * each frame while that is active. The exploded flag lets only the first contact through until
 * CleanUp clears it. It is set before the listeners run, so one that calls CleanUp at once leaves
 * the target intact.
 */
#include "jobtargets/AmbulanceDestructable.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "props/BurstEffect.h"
#include "vehicles/VehicleManager.h"

namespace sv {

void AmbulanceDestructable::CleanUp() {
  exploded = false;
  if (GameObject* model = destructable.Get()) model->SetActive(true);
}

void AmbulanceDestructable::OnTriggerEnter(Collider& other) {
  if (exploded) return;
  VehicleManager* manager = VehicleManager::Instance;
  if (!manager) return;
  Rigidbody* vehicle = manager->GetActiveVehicle().SelfRigidbody.Get();
  // Only the player's own vehicle breaks it: traffic and loose objects drive through.
  if (!vehicle || other.AttachedRigidbody() != vehicle) return;
  if (GameObject* model = destructable.Get()) model->SetActive(false);
  PlayBurst(particles.Get());
  manager->BrakeCar();
  vehicle->AddExplosionForce(10.0f, GetTransform().Position(), 100.0f, 0.0f, ForceMode::VelocityChange);
  exploded = true;
  OnDestroyed.Invoke();
}

void AmbulanceDestructable::Update() {
  GameObject* marker = pointer.Get();
  if (!marker || !marker->ActiveInHierarchy()) return;
  Transform& t = marker->GetTransform();
  // Without a main camera the pointer keeps its heading.
  if (const Camera* camera = Camera::Main()) t.LookAt(camera->GetTransform().Position(), Vector3::down());
  Vector3 p = t.Position();
  // Summed over the frames, cos(t) * dt follows sin(t), so the marker sways within about two units
  // in all and does not drift away.
  p.y += std::cos(static_cast<float>(Time::TimeSinceLevelLoad())) * Time::DeltaTime();
  t.SetPosition(p);
}

}  // namespace sv
