/*
 * Turns a location's plain data into scene objects: a root at the mean of its fire points and,
 * below it, one object per fire with a collider, health, three particle effects and an optional
 * sound. A fire's clamped size drives both its collider and the scale of its effects. The root is
 * switched off and moved to the centre before the fires are added, and the group's stored centre
 * is worked out only once its list of fires is full.
 */
#include "fire/FireLocationBuilder.h"

#include <algorithm>

#include "fire/FireBurningSound.h"
#include "fire/FireEffects.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"

namespace sv {

namespace {

// The effects are authored for a fire this many metres across.
constexpr float kAuthoredSize = 2.0f;

/// `settings` spread over a fire `scale` times the authored size, emitting as much more.
ParticleSystem* Effect(Scene& scene, const char* name, Transform& fire, Vector3 offset, ParticleSystemSettings settings,
                       float scale) {
  // `settings` is this call's own copy, so scaling it leaves the shared FireEffects as authored
  // for the next fire.
  settings.radius *= scale;
  settings.startSizeMin *= scale;
  settings.startSizeMax *= scale;
  settings.emissionRate *= scale;
  GameObject* go = scene.CreateGameObject(name, &fire);
  go->GetTransform().SetLocalPosition(offset);
  return go->AddComponent<ParticleSystem>(settings);
}

FireHandler* BuildFire(Scene& scene, const FirePoint& point, const FireEffects& effects,
                       const std::shared_ptr<const AudioClip>& burningClip, Transform& location) {
  // Size 5 gives scale 2.5 and a 5 m collider; size 0 is raised to 0.5, so neither collider nor
  // effects shrink to nothing.
  const float size = std::clamp(point.Size, 0.5f, 20.0f);
  const float scale = size / kAuthoredSize;
  GameObject* go = scene.CreateGameObject(point.Name, &location);
  go->SetLayer(Layers::NameToLayer("Fire"));
  go->GetTransform().SetPosition(point.Position);
  auto* collider = go->AddComponent<BoxCollider>();
  collider->SetSize({size, size, size});
  // Raised by half its height, so the box stands on the fire's point instead of reaching below it.
  collider->SetCenter({0.0f, size * 0.5f, 0.0f});

  auto* fire = go->AddComponent<FireHandler>();
  fire->Difficulty = point.Difficulty;
  fire->FireHealth = point.Difficulty;
  fire->FireMain = Effect(scene, "Flames", go->GetTransform(), Vector3::zero(), effects.Flames, scale);
  fire->FireGlow = Effect(scene, "Glow", go->GetTransform(), {0.0f, 0.5f * size, 0.0f}, effects.Glow, scale);
  fire->FireSmoke = Effect(scene, "Smoke", go->GetTransform(), {0.0f, 0.75f * size, 0.0f}, effects.Smoke, scale);

  if (burningClip) {
    auto* source = go->AddComponent<AudioSourceComponent>(burningClip);
    source->Source().SetLoop(true);
    source->Source().SetSpatial(true);
    source->Source().SetDistanceRange(FireBurningSound::HeardFullWithin, FireBurningSound::HeardUpTo);
    auto* sound = go->AddComponent<FireBurningSound>();
    sound->Source = source;
    sound->Fire = fire;
  }
  return fire;
}

}  // namespace

FireGroupHandler* BuildFireLocation(Scene& scene, const FireLocationSpec& spec, const FireEffects& effects,
                                    std::shared_ptr<const AudioClip> burningClip, Transform* parent) {
  GameObject* root = scene.CreateGameObject(spec.Name, parent);
  // Dark until a job lights it; built inactive, nothing below wakes up half-made.
  root->SetActive(false);
  Vector3 centre;
  for (const FirePoint& point : spec.Fires) centre += point.Position / static_cast<float>(spec.Fires.size());
  // Moved before the fires are built: they are given world positions, and moving the root
  // afterwards would carry them along.
  root->GetTransform().SetPosition(centre);
  auto* group = root->AddComponent<FireGroupHandler>();
  for (const FirePoint& point : spec.Fires)
    group->Fires.emplace_back(BuildFire(scene, point, effects, burningClip, root->GetTransform()));
  group->MedianPosition = group->GetMedianPosition();
  return group;
}

}  // namespace sv
