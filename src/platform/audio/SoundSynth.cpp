/*
 * Turns a fixed table of named recipes into 16-bit mono clips, either on the spot or ahead of time
 * on worker threads. Make builds in the caller, as does GetClip for a name not yet in the clip
 * map; MakeAll fills the map with pending clips and queues one job for each. A worker and the
 * clip's callback share that job, and an atomic flag decides which of them synthesises. The map
 * has no lock and belongs to the calling thread, while the queue, stop flag and running count are
 * guarded by the workers' mutex.
 */
#include "platform/audio/SoundSynth.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthFire.h"
#include "platform/audio/SynthFootsteps.h"
#include "platform/audio/SynthSounds.h"
#include "platform/audio/SynthTools.h"
#include "platform/audio/SynthTrolley.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

// Clips are labelled with this rate but the builders count frames at synth's, so a mismatch would
// change every sound's pitch and length.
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
  // Built on first use and never changed afterwards. Find returns pointers into this vector and
  // jobs keep references to its elements on other threads, so nothing may add, remove or move a
  // recipe once it exists.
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
      {"FireBurningLoop", true, synth::FireBurningLoop},
      {"HoseWaterLoop", true, synth::HoseWaterLoop},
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

// What the menu plays: made before everything else.
constexpr std::string_view kMenuSounds[] = {"MenuMusic", "AudioFeedback", "NotificationBeep"};

// Kept as 16-bit samples, as recordings would be: half the memory of floats, here and in OpenAL.
std::vector<std::int16_t> Build(const Recipe& recipe) {
  // The seed comes from the name alone, so Make, GetClip and a worker produce identical samples
  // for the same recipe.
  const std::vector<float> samples = recipe.build(synth::SeedFor(recipe.name));
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // Clamping keeps the scaled value inside 16 bits, and NaN or infinity becomes silence. For
    // example 0.5 scales to 16383.5 and rounds to 16384, while -1.7 clamps to -1 and gives -32767.
    return static_cast<std::int16_t>(std::isfinite(s) ? std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)
                                                      : 0);
  });
  return pcm;
}

// One clip's samples, made by a worker or by the clip's first user, whichever starts first.
struct Job {
  explicit Job(const Recipe& recipe) : recipe(recipe), result(done.get_future()) {}
  const Recipe& recipe;
  std::atomic<bool> taken{false};
  std::promise<std::vector<std::int16_t>> done;
  // Declared after done because the constructor takes it from that promise. get() empties the
  // future, so Take may be called only once for a job.
  std::future<std::vector<std::int16_t>> result;

  // The worker's side; nothing to do when the clip's user got there first.
  void RunOnWorker() {
    if (taken.exchange(true)) return;
    try {
      done.set_value(Build(recipe));
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  }
  // The clip's side: wait for the worker, or make them here if it has not begun.
  std::vector<std::int16_t> Take() { return taken.exchange(true) ? result.get() : Build(recipe); }
};

}  // namespace

struct SoundSynth::Workers {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queue;  // guarded by mutex
  bool stopping = false;                   // guarded by mutex
  int running = 0;                         // jobs being made; guarded by mutex
  std::vector<std::thread> threads;

  explicit Workers(int count) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
  }
  ~Workers() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      // Jobs nobody has begun lose only the queue's reference; the clip's callback still holds
      // them and builds the samples on first use.
      queue.clear();
    }
    wake.notify_all();
    // A job already begun is finished before its thread exits, so a Take waiting on it still gets
    // its result.
    for (std::thread& thread : threads) thread.join();
  }
  void Add(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
    }
    wake.notify_one();
  }
  void Run() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
        ++running;
      }
      job->RunOnWorker();
      job.reset();
      bool last = false;
      {
        std::lock_guard lock(mutex);
        // With two jobs running and the queue empty, the first to finish leaves running at 1 and
        // the second brings it to 0, so only the second trims.
        last = --running == 0 && queue.empty();
      }
      // Synthesis leaves megabytes of freed scratch buffers in the workers' heaps; once the last clip
      // is made they go back to the system.
      if (last) malloc_trim(0);
    }
  }
};

SoundSynth::SoundSynth() = default;

// Defined here because unique_ptr needs the complete Workers type to delete it.
SoundSynth::~SoundSynth() = default;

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
  return AudioClip::Create(recipe->name, 1, kSampleRate, Build(*recipe));
}

std::shared_ptr<AudioClip> SoundSynth::GetClip(std::string_view name) {
  auto it = clips.find(name);
  if (it != clips.end()) return it->second;
  std::shared_ptr<AudioClip> clip = Make(name);
  if (clip != nullptr) clips.emplace(std::string(name), clip);
  return clip;
}

void SoundSynth::MakeAll() {
  if (workers) return;
  std::vector<const Recipe*> order;
  // Each menu name must exist in the table, as the queueing loop dereferences these pointers
  // unchecked.
  for (std::string_view name : kMenuSounds) order.push_back(Find(name));
  for (const Recipe& recipe : Recipes()) {
    if (std::find(order.begin(), order.end(), &recipe) == order.end()) order.push_back(&recipe);
  }
  // Two workers: the music, the longest by far, on one while the other goes through the rest.
  workers = std::make_unique<Workers>(std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
  for (const Recipe* recipe : order) {
    // A clip GetClip already made stays, so its holders and later callers share one object.
    if (clips.contains(recipe->name)) continue;
    auto job = std::make_shared<Job>(*recipe);
    // The callback copies the job pointer before it is moved into the queue, and that copy keeps
    // the job alive for as long as the clip keeps the callback.
    clips.emplace(recipe->name,
                  AudioClip::CreatePending(recipe->name, 1, kSampleRate, [job] { return job->Take(); }));
    workers->Add(std::move(job));
  }
}

}  // namespace sv
