/*
 * Switches a traffic car's physics body, wheel colliders, engine sound and far action to suit the
 * calculation mode it has just entered. Apply is the way in, and its cases are built from the same
 * few steps in different combinations. The car's isOnRoad flag steers the result: in modes 0 and 1
 * a knocked-off car may stay off the road, while entering mode 2 or beyond first puts it back.
 */
#include "traffic/TrafficModes.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"

namespace sv {
namespace {

// Each change to a built body rebuilds it in the physics, so only real changes are made.
void SetBody(Rigidbody& body, bool kinematic, bool gravity, bool collisions, RigidbodyInterpolation smoothing) {
  body.SetInterpolation(smoothing);
  if (body.IsKinematic() != kinematic) body.SetIsKinematic(kinematic);
  if (body.UseGravity() != gravity) body.SetUseGravity(gravity);
  if (body.DetectCollisions() != collisions) body.SetDetectCollisions(collisions);
}

}  // namespace

void TrafficModes::PutBackOnRoad(VehicleTrafficData& car) {
  // A car still on the road is skipped, so the handler's reset runs only for one that was knocked
  // off.
  if (car.isOnRoad) return;
  car.isOnRoad = true;
  if (AICarHandler* handler = car.carHandler.Get()) handler->ResetVehicle();
}

void TrafficModes::UndoFarAction(VehicleTrafficData& car, const TrafficRuntimeSettings& s) {
  if (s.trafficActionWhenFar == ActionWhenFar::RecycleInactive) {
    car.canBeRecycled = false;
  } else if (s.trafficActionWhenFar == ActionWhenFar::DisableInactiveGameObject) {
    if (GameObject* go = car.vehicleObj.Get()) go->SetActive(true);
  }
}

void TrafficModes::MakeDormant(VehicleTrafficData& car) {
  AICarHandler* handler = car.carHandler.Get();
  if (handler) handler->SetEngineAudioState(false);
  if (Rigidbody* body = car.vehicleRigidbody.Get()) SetBody(*body, true, false, false, RigidbodyInterpolation::None);
  if (handler) handler->SetWheelCollidersActive(false);
}

void TrafficModes::Apply(VehicleTrafficData& car, int mode, const TrafficRuntimeSettings& s) {
  AICarHandler* handler = car.carHandler.Get();
  Rigidbody* body = car.vehicleRigidbody.Get();
  switch (mode) {
    case 0:
    case 1:
      UndoFarAction(car, s);
      // An on-road car is kinematic and without gravity, so forces do not move it; a knocked-off
      // one gets real dynamics, gravity and, below, its wheel colliders.
      if (body) SetBody(*body, car.isOnRoad, !car.isOnRoad, true, RigidbodyInterpolation::Interpolate);
      if (handler) {
        handler->SetWheelCollidersActive(!car.isOnRoad);
        handler->SetEngineAudioState(car.isOnRoad || s.trafficActionWhenHit == ActionWhenHit::FleeFromPlayer);
      }
      break;
    case 2:
      PutBackOnRoad(car);
      UndoFarAction(car, s);
      MakeDormant(car);
      break;
    // The far action is not undone here: a car coming back from mode 4 stays recyclable, or its
    // object inactive, until it enters mode 2 or nearer.
    case 3:
      PutBackOnRoad(car);
      MakeDormant(car);
      break;
    default:
      PutBackOnRoad(car);
      MakeDormant(car);
      if (s.trafficActionWhenFar == ActionWhenFar::RecycleInactive) {
        car.canBeRecycled = true;
      } else if (s.trafficActionWhenFar == ActionWhenFar::DisableInactiveGameObject) {
        if (GameObject* go = car.vehicleObj.Get()) go->SetActive(false);
      } else if (GameObject* go = car.vehicleObj.Get()) {
        go->GetTransform().SetPosition(s.despawnVehiclePosition);
      }
      break;
  }
}

}  // namespace sv
