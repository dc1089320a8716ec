#pragma once
// Plays the game through the input device a player uses: it looks at what is on screen (the menu, a
// call, a dialog, the job's target the compass points at) and answers with keys and taps on the
// interface, never by calling the game. From the menu into the city, accepts calls, drives the streets
// to the scene braking for the people and cars on its way and waiting while someone stands at the
// driver's door, gets out and walks to the patient, taps the buttons the hint arrows point at (the
// tools, the one needed, use, the stretcher), plays the mini-games with the keys, pushes the stretcher
// to the rear doors and drives to hospital; and keeps count of the jobs it played.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/MiniGamePlayer.h"
#include "autopilot/RouteDriver.h"
#include "autopilot/WayAhead.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class Scene;
class ScriptedInput;

class Autopilot {
 public:
  struct Summary {
    int played = 0;
    int won = 0;
    /// Lost jobs by what the game said ("Time's up", the failure dialog's text).
    std::map<std::string, int> lostFor;
    double jobSeconds = 0.0;  ///< summed over the jobs played
    int stuckEvents = 0;
  };

  /// `map`: the menu's start button to press, 0 or 1.
  Autopilot(ScriptedInput& device, int map = 0);

  /// Looks at the game and queues the input for its next frame of `dt` seconds. Call between frames.
  void Think(Scene& scene, float dt);

  const Summary& GetSummary() const { return summary; }
  /// "autopilot: 10 jobs played, 9 won, 1 lost (Time's up 1), 74.2 s a job, 3 stuck"
  std::string SummaryLine() const;
  /// What it is doing now, for the log and the tests: "menu", "call", "dialog", "driving", "hint",
  /// "mini-game", "walking", "waiting".
  const std::string& Activity() const { return activity; }
  /// The way it is driving, world points; empty when not driving.
  const std::vector<Vector3>& Route() const { return driver.Route(); }

 private:
  void Act(Scene& scene, float dt);
  void Hold(KeyCode key, bool down);
  void Tap(const GameObject& widget);
  void ReleaseAll();
  bool AnswerDialog(Scene& scene);
  void TrackJobs(Scene& scene, float dt);
  void DriveTo(Scene& scene, Vector3 target, float dt);
  /// The people and cars round about, with their pace since the last look.
  std::vector<Mover> Movers(Scene& scene, float dt);
  /// How far the way ahead and behind `car` is clear of them.
  void LookRound(Scene& scene, RouteDriver::Car& car, float dt);
  bool FollowHint(Scene& scene, float dt);
  void PlayMiniGame(Scene& scene);
  void WalkTo(Scene& scene, Vector3 target, float dt);
  void LiftDrag();
  void HoldDriveKeys(const RouteDriver::Keys& k);

  ScriptedInput& device;
  int map;
  RouteDriver driver;
  std::map<KeyCode, bool> held;
  std::map<const GameObject*, Vector3> lastSeen;  // where each person and car was at the last look
  std::optional<Vector2> fingerDown;              // lifted at the next Think, which makes a click
  std::optional<Vector2> dragAt;                  // the finger held on the look area while walking
  MiniGamePlayer miniGames;
  Vector3 walkCheckAt;
  float walkCheck = 0.0f;
  float sidestep = 0.0f;
  std::vector<Vector3> trail;  // where it walked from the ambulance, a point a metre
  bool walkingBack = false;
  int outTries = 0;    // taps on "Get out" that left the player at the wheel
  float creep = 0.0f;  // seconds of moving on before the next try
  float busy = 0.0f;   // seconds before the next tap, so the interface can answer
  std::optional<Vector3> routedTo;
  float sinceRoute = 0.0f;
  std::string activity = "waiting";
  Summary summary;
  bool inJob = false;
  float jobTime = 0.0f;
  int wonAtStart = 0;
  std::string lastFailure;
};

}  // namespace sv
