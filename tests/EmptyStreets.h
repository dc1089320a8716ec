#pragma once
// For tests whose scripted driver neither waits for walkers nor steers round cars: the assembled game's
// traffic and pedestrians are switched off, so the streets are the driver's own. The traffic's own
// tests play the game among them.

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv::test {

inline void EmptyStreets(Scene& scene) {
  for (TrafficLaneManagerRuntime* traffic : scene.FindObjectsOfType<TrafficLaneManagerRuntime>())
    traffic->GetGameObject().SetActive(false);
}

}  // namespace sv::test
