// The soak: the whole game played by the autopilot for a span of simulated time, headless, checking
// after every job that nothing piles up (objects in the scene, routines, subscriptions to the game's
// events, bodies in the physics world, sound sources, resident memory) and that the jobs keep coming.
// CI runs it briefly on streets without traffic or people, to keep its run short; by hand:
//   autopilot_soak --seconds 7200 [--seed N] [--map 0|1] [--streets busy|empty]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "EmptyStreets.h"
#include "GameRun.h"
#include "autopilot/Autopilot.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "screens/MessagePopupManager.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

struct Counts {
  long objects = 0, routines = 0, subscriptions = 0, bodies = 0, sounds = 0, residentKb = 0;
};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Counts Take(Scene& scene) {
  Counts c;
  c.objects = static_cast<long>(scene.ObjectCount());
  c.routines = static_cast<long>(scene.Routines().Count());
  if (auto* calls = MissionController::Instance) {
    c.subscriptions += static_cast<long>(calls->MissionAccepted.Count());
    if (auto* jobs = calls->ambulanceMissionManager.Get())
      c.subscriptions += static_cast<long>(jobs->OnToolUsed.Count() + jobs->OnInteractUsed.Count());
  }
  if (auto* v = VehicleManager::Instance)
    c.subscriptions +=
        static_cast<long>(v->VehicleUnlocked.Count() + v->TrailerTorn.Count() + v->PedestrianHit.Count() +
                          v->CrashedWithPatient.Count() + v->TyresSkidded.Count() + v->TyresGripped.Count());
  if (auto* popups = MessagePopupManager::Instance)
    c.subscriptions += static_cast<long>(popups->MessageShown.Count());
  c.bodies = PhysicsWorld::For(scene).CollisionObjectCount();
  c.sounds = AudioSource::LiveCount();
  c.residentKb = ResidentKb();
  return c;
}

void Print(const char* when, double seconds, const Counts& c) {
  std::printf(
      "soak: %s (%.0f s) objects %ld, routines %ld, subscriptions %ld, bodies %ld, sound sources %ld, "
      "resident %ld KiB (textures: not drawn headless)\n",
      when, seconds, c.objects, c.routines, c.subscriptions, c.bodies, c.sounds, c.residentKb);
}

// What has grown past the first job's level, or empty. Traffic and effects come and go, so each count
// has some room; a leak of one thing a job passes it within a few dozen jobs.
std::string Grown(const Counts& base, const Counts& now) {
  const auto over = [](long b, long n, long room) { return n > b + room; };
  if (over(base.objects, now.objects, 40 + base.objects / 20)) return "objects in the scene";
  if (over(base.routines, now.routines, 16)) return "routines";
  if (over(base.subscriptions, now.subscriptions, 4)) return "event subscriptions";
  if (over(base.bodies, now.bodies, 20 + base.bodies / 20)) return "physics bodies";
  if (over(base.sounds, now.sounds, 16)) return "sound sources";
  if (over(base.residentKb, now.residentKb, 96 * 1024)) return "resident memory";
  return {};
}

int Soak(double seconds, uint64_t seed, int map, bool emptyStreets) {
  constexpr float Dt = 0.02f;
  // A job never takes this long, won or lost: the countdown ends it first.
  constexpr double kMostAJobTakes = 1200.0;
  Log::SetStderrEnabled(false);
  ScriptedInput input;
  GameRun run(input, seed);
  if (!run.Built()) {
    std::fprintf(stderr, "soak: the game did not build\n");
    return 1;
  }
  Autopilot pilot(input, map);
  Scene& scene = run.GetScene();
  if (emptyStreets) EmptyStreets(scene);
  Print("start", 0.0, Take(scene));
  Counts base;
  int jobsSeen = 0;
  double t = 0.0, lastJobEnd = 0.0;
  for (; t < seconds; t += Dt) {
    pilot.Think(scene, Dt);
    scene.Frame(Dt);
    const int played = pilot.GetSummary().played;
    if (played == jobsSeen) {
      if (t - lastJobEnd > kMostAJobTakes) {
        std::printf("soak: FAILED: no job ended for %.0f s (doing: %s)\n", t - lastJobEnd,
                    pilot.Activity().c_str());
        return 1;
      }
      continue;
    }
    jobsSeen = played;
    lastJobEnd = t;
    const Counts now = Take(scene);
    if (played == 1) {
      base = now;  // the first job has loaded everything a job needs
      Print("after the first job", t, base);
      continue;
    }
    if (const std::string what = Grown(base, now); !what.empty()) {
      Print("now", t, now);
      std::printf("soak: FAILED: %s grew after job %d\n", what.c_str(), played);
      return 1;
    }
  }
  Print("end", t, Take(scene));
  std::printf("%s\n", pilot.SummaryLine().c_str());
  if (jobsSeen == 0) {
    std::printf("soak: FAILED: no job was played\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace sv::test

int main(int argc, char** argv) {
  double seconds = 900.0;
  uint64_t seed = 1;
  int map = 0;
  bool emptyStreets = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (flag == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--map")
      map = std::atoi(argv[i + 1]);
    else if (flag == "--streets" && (std::string(argv[i + 1]) == "busy" || std::string(argv[i + 1]) == "empty"))
      emptyStreets = std::string(argv[i + 1]) == "empty";
    else {
      std::fprintf(stderr, "usage: autopilot_soak [--seconds SIMULATED] [--seed N] [--map 0|1] [--streets busy|empty]\n");
      return 2;
    }
  }
  return sv::test::Soak(seconds, seed, map, emptyStreets);
}
