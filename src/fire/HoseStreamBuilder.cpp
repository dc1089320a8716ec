/*
 * Assembles the water under a nozzle: one child object carries both the stream and its collision
 * handler, and that object's own children hold the three effect systems the handler emits into.
 */
#include "fire/HoseStreamBuilder.h"

#include "fire/FireEffects.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

namespace sv {

namespace {

ParticleSystem* EffectSystem(Scene& scene, const char* name, Transform& parent, const ParticleSystemSettings& s) {
  return scene.CreateGameObject(name, &parent)->AddComponent<ParticleSystem>(s);
}

}  // namespace

WaterParticleCollisionHandler* BuildHoseStream(Scene& scene, const FireEffects& effects, Transform& nozzle) {
  GameObject* go = scene.CreateGameObject("HoseWater", &nozzle);
  go->SetLayer(Layers::NameToLayer("WaterParticles"));
  // Working on a copy lets playOnAwake be forced off whatever the effects say, so no water flows
  // until the stream is played.
  ParticleSystemSettings settings = effects.Hose;
  settings.playOnAwake = false;
  auto* stream = go->AddComponent<ParticleSystem>(settings);
  auto* water = go->AddComponent<WaterParticleCollisionHandler>();
  // The handler's Awake searches its own object only while this is empty, so either way it ends up
  // with this same stream.
  water->MainParticleSystem = stream;
  // The effects simulate in the world, so they stay where they landed as the nozzle moves.
  water->BuildingSplash = EffectSystem(scene, "Splash", go->GetTransform(), effects.Splash);
  water->GroundPuddle = EffectSystem(scene, "Puddle", go->GetTransform(), effects.Puddle);
  water->SteamParticles = EffectSystem(scene, "Steam", go->GetTransform(), effects.Steam);
  return water;
}

}  // namespace sv
