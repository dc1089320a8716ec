#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthFootsteps.h"
#include "platform/audio/SynthSounds.h"
#include "platform/audio/SynthTools.h"
#include "platform/audio/SynthTrolley.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

static_assert(SoundSynth::kSampleRate == synth::kSampleRate);

using Builder = std::function<std::vector<float>(std::uint64_t seed)>;

struct Recipe {
  std::string name;
  bool loops;
  Builder build;
};

Builder Radio(int variant) {
  return [variant](std::uint64_t seed) { return synth::Radio(seed, variant); };
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"WaterSplash", false, synth::WaterSplash},
      {"SirenStinger", true, [](std::uint64_t) { return synth::SirenStinger(); }},
      {"SirenWail", true, [](std::uint64_t) { return synth::SirenWail(); }},
      {"SirenYelp", true, [](std::uint64_t) { return synth::SirenYelp(); }},
      {"NotificationBeep", false, [](std::uint64_t) { return synth::NotificationBeep(); }},
      {"MenuMusic", true, synth::MenuMusic},
      {"EnterVehicle", false, synth::EnterVehicle},
      {"ExitVehicle", false, synth::ExitVehicle},
      {"Radio_AcceptJob1", false, Radio(0)},
      {"Radio_AcceptJob2", false, Radio(1)},
      {"Radio_OnScene1", false, Radio(2)},
      {"Radio_OnScene2", false, Radio(3)},
      {"Radio_PromptJob1", false, Radio(4)},
      {"Radio_PromptJob2", false, Radio(5)},
      {"Radio_PromptJob3", false, Radio(6)},
      {"Radio_PromptJob4", false, Radio(7)},
      {"Radio_Random1", false, Radio(8)},
      {"Radio_Random2", false, Radio(9)},
      {"Bandage", false, synth::Bandage},
      {"Defibrillator", false, synth::Defibrillator},
      {"Syringe", false, synth::Syringe},
      {"AudioFeedback", false, synth::AudioFeedback},
      {"CloseDoor", false, [](std::uint64_t seed) { return synth::DoorThud(seed, 55.0); }},
      {"EngineLoop", true, synth::EngineLoop},
      {"WindLoop", true, synth::WindLoop},
      {"TyreSkidLoop", true, synth::TyreSkidLoop},
      {"HeartMonitorBeep", false, [](std::uint64_t) { return synth::HeartMonitorBeep(); }},
      {"HeartMonitorEmergency", true, [](std::uint64_t) { return synth::HeartMonitorEmergency(); }},
      {"HeartMonitorFlatline", true, [](std::uint64_t) { return synth::HeartMonitorFlatline(); }},
      {"FootstepHard", false, synth::FootstepHard}, {"FootstepGrass", false, synth::FootstepGrass},
      {"FootstepFloor", false, synth::FootstepFloor},
      {"TrolleyLoop", true, synth::TrolleyLoop},
  };
  return recipes;
}

const Recipe* Find(std::string_view name) {
  const auto& recipes = Recipes();
  auto it = std::find_if(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == name; });
  return it == recipes.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<std::string>& SoundSynth::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& recipe : Recipes()) out.push_back(recipe.name);
    return out;
  }();
  return names;
}

bool SoundSynth::Knows(std::string_view name) { return Find(name) != nullptr; }

bool SoundSynth::IsLoop(std::string_view name) {
  const Recipe* recipe = Find(name);
  return recipe != nullptr && recipe->loops;
}

std::shared_ptr<AudioClip> SoundSynth::Make(std::string_view name) {
  const Recipe* recipe = Find(name);
  if (recipe == nullptr) {
    Log::Warning("audio: no synthesised sound is called \"" + std::string(name) + "\"");
    return nullptr;
  }
  return AudioClip::Create(recipe->name, 1, kSampleRate, recipe->build(synth::SeedFor(recipe->name)));
}

std::shared_ptr<AudioClip> SoundSynth::GetClip(std::string_view name) {
  auto it = clips.find(name);
  if (it != clips.end()) return it->second;
  std::shared_ptr<AudioClip> clip = Make(name);
  if (clip != nullptr) clips.emplace(std::string(name), clip);
  return clip;
}

void SoundSynth::MakeAll() {
  for (const std::string& name : ClipNames()) GetClip(name);
}

}  // namespace sv
