/*
 * Fits a plain trolley out as the jobs' stretcher. The trolley's meshes are measured first, in its
 * own axes, and the resulting box places the bed and the bumper. The patient figures then hang
 * below the bed, so they follow the trolley wherever it is pushed. The measuring has to come
 * before the figures are built, because their meshes would otherwise count as part of the trolley.
 */
#include "missions/WheeledStretcherBuilder.h"

#include <algorithm>
#include <limits>

#include "missions/InjuredNPC.h"
#include "missions/PatientFigures.h"
#include "missions/StretcherCollisionDetector.h"
#include "missions/WheeledStretcher.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace sv {

namespace {

// Starts inside out, with the minimum above the maximum, so the first point added becomes both
// corners. Until then min.x exceeds max.x, which is what Empty tests.
struct Box {
  Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
  Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max()};
  bool Empty() const { return min.x > max.x; }
  void Add(Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

// The trolley's extent in its own axes, from the corners of every part below it.
Box TrolleyBounds(const GameObject& trolley) {
  Box box;
  const Transform& frame = trolley.GetTransform();
  for (const MeshRenderer* part : trolley.GetComponentsInChildren<MeshRenderer>(true)) {
    if (!part->GetMesh()) continue;
    Vector3 lo, hi;
    part->GetMesh()->Bounds(lo, hi);
    // Each bit of the number picks the low or high side of one axis: corner 5 (binary 101) is
    // hi.x, lo.y, hi.z. The eight corners are converted one by one because a part turned against
    // the trolley can reach furthest with any of them.
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      box.Add(frame.InverseTransformPoint(part->GetTransform().TransformPoint(p)));
    }
  }
  return box;
}

// The bed is the trolley's top, ahead of the handle bar; the pillow stands a little above it.
constexpr float kPillowHeight = 0.08f;
// Length in metres, along z, that the handle bar takes up at the rear of the box.
constexpr float kBarDepth = 0.2f;

}  // namespace

WheeledStretcher* EquipWheeledStretcher(GameObject& trolley, const PeopleLibrary* people, SoundSynth* synth,
                                        int personCount) {
  Scene& scene = trolley.GetScene();
  Box box = TrolleyBounds(trolley);
  // A trolley without meshes counts as a single point at its origin; the inside-out box would put
  // the bed at an absurd height.
  if (box.Empty()) box.Add(Vector3::zero());
  const Vector3 centre = (box.min + box.max) * 0.5f;

  GameObject* bed = scene.CreateGameObject("Bed", &trolley.GetTransform());
  bed->SetLayer(trolley.Layer());
  // Leaving out the bar's 0.2 m at the rear moves the middle of what remains 0.1 m forward. With a
  // top at 0.9 m the bed lies at 0.82 m, level with the mattress and not the pillow.
  bed->GetTransform().SetLocalPosition({centre.x, box.max.y - kPillowHeight, centre.z + kBarDepth * 0.5f});

  auto* stretcher = trolley.AddComponent<WheeledStretcher>();
  stretcher->bed = &bed->GetTransform();
  // Without people the loop never starts. An index that yields no figure is skipped, so the list
  // can be shorter than personCount.
  for (int index = 0; people && index < personCount; ++index)
    if (InjuredNPC* patient = PatientFigures::BuildCarried(scene, *people, &bed->GetTransform(), index)) {
      patient->GetGameObject().SetActive(false);
      stretcher->_humans.emplace_back(patient);
    }

  auto* audio = trolley.AddComponent<AudioSourceComponent>(synth ? synth->GetClip("TrolleyLoop") : nullptr);
  audio->Source().SetLoop(true);
  // Silent until WheeledStretcher::Update raises it with the walking speed.
  audio->Source().SetVolume(0.0f);
  stretcher->trolleyAudio = audio;

  // Around the bed and its legs, not the bar the player holds: that is where the stretcher meets things.
  GameObject* bumper = scene.CreateGameObject("Bumper", &trolley.GetTransform());
  bumper->SetLayer(trolley.Layer());
  auto* shape = bumper->AddComponent<BoxCollider>();
  shape->SetIsTrigger(true);
  shape->SetCenter({centre.x, centre.y, centre.z + kBarDepth * 0.5f});
  // Shorter by the bar and shifted forward by half of it, so the front face stays put and only the
  // rear one moves. A trolley from z -1 to 1 gets a trigger from -0.8 to 1.
  shape->SetSize({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z - kBarDepth});
  auto* body = bumper->AddComponent<Rigidbody>();
  // Kinematic and weightless, so the bumper stays with the trolley it hangs from instead of
  // falling or being pushed off it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  bumper->AddComponent<StretcherCollisionDetector>();
  return stretcher;
}

}  // namespace sv
