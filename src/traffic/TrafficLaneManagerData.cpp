/*
 * Fills in the record of a new pooled car, drawing its driving habits at random, and that of a
 * pooled spark.
 */
#include "traffic/TrafficLaneManagerData.h"

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"

namespace sv {

TrafficLaneManagerData::VehicleTrafficData::VehicleTrafficData(GameObject* object,
                                                               const std::vector<Transform*>* wheelList,
                                                               AudioSourceComponent* horn, Rigidbody* body,
                                                               AICarHandler* behaviour)
    : vehicleObj(object), vehicleRigidbody(body), hornAudio(horn), carHandler(behaviour) {
  if (wheelList)
    for (Transform* wheel : *wheelList) wheels.emplace_back(wheel);
  isOnRoad = true;
  const float r1 = Random::Value();
  // About one car in five gets here and takes an extra draw, three instead of two: r2 = 0.5 gives
  // a factor of 1.25.
  if (r1 > 0.8f) {
    const float r2 = Mathf::Clamp01(Random::Value());
    overspeedMultiplier = 1.0f + 0.5f * r2;
  } else {
    overspeedMultiplier = 1.0f;
  }
  driverType = Random::Range(0, 16);
}

TrafficLaneManagerData::SparkData::SparkData(GameObject* object) : obj(object) {}

}  // namespace sv
