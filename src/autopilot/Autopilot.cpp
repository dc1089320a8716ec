/*
 * Plays the game through the same keys and single finger a player has, deciding afresh each frame
 * what to do. Think runs Act and logs when the activity changes. Act first lifts the finger of the
 * last tap and updates the job count, then goes down a fixed order of concerns: dialog, menu, call
 * prompt, mini-game, hint arrow, driving, walking, waiting. The first that applies takes the
 * frame, so the order is the priority. Taps and the dragged look share finger 0, kept apart by
 * fingerDown, dragAt and the busy timer, while held remembers which keys are down.
 */
#include "autopilot/Autopilot.h"

#include <cmath>
#include <cstdio>

#include "autopilot/WayAhead.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "maps/MapAtlas.h"
#include "medical/QTEManager.h"
#include "missions/BackdoorDestination.h"
#include "missions/BaseAmbulanceDestinationComponent.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/Pointer.h"
#include "missions/RoadRouter.h"
#include "people/Pedestrians.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "player/PlayerHandler.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "traffic/AICarHandler.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"

namespace sv {
namespace {

constexpr float kTapGap = 0.3f;        // seconds between taps, as a quick hand manages
constexpr float kRouteEvery = 3.0f;    // seconds between fresh looks at the way
constexpr float kOffRoute = 15.0f;     // metres off the way before it is worked out again
constexpr float kLookMetres = 110.0f;  // as far along the way as it watches for people and cars
// How near the way's line a person or a car counts as on it: half the ambulance and the room kept.
constexpr float kPersonReach = 2.6f;
constexpr float kCarReach = 1.6f;
constexpr float kLookSeconds = 2.0f;  // how far ahead in time it reckons a walker's steps

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Returns the first active button with this action, or nullptr when none is on screen; callers
// then simply try again on a later frame.
GameObject* ShownButton(Scene& scene, ButtonHandler::ButtonType action) {
  for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
    if (button->ButtonActionType == action && button->GetGameObject().ActiveInHierarchy())
      return &button->GetGameObject();
  return nullptr;
}

}  // namespace

Autopilot::Autopilot(ScriptedInput& device, int map) : device(device), map(map) {}

// Passes on changes only, so callers may state the wanted keys every frame. A key not seen before
// starts as up, and releasing it sends nothing.
void Autopilot::Hold(KeyCode key, bool down) {
  bool& h = held[key];
  if (h == down) return;
  h = down;
  if (down)
    device.PressKey(key);
  else
    device.ReleaseKey(key);
}

void Autopilot::ReleaseAll() {
  for (auto& [key, down] : held)
    if (down) device.ReleaseKey(key), down = false;
}

void Autopilot::LiftDrag() {
  if (!dragAt) return;
  device.TouchUp(0, *dragAt);
  dragAt.reset();
  // Keeps the finger up for at least 0.1 s, so the end of a drag and the next touch stay separate.
  // A Tap that had to end a drag therefore does nothing yet and succeeds on a later call.
  busy = std::max(busy, 0.1f);
}

void Autopilot::HoldDriveKeys(const RouteDriver::Keys& k) {
  Hold(KeyCode::W, k.W);
  Hold(KeyCode::S, k.S);
  Hold(KeyCode::A, k.A);
  Hold(KeyCode::D, k.D);
}

// Only presses; Act lifts the finger at the start of its next run. When the finger is not free the
// tap is dropped without notice, which is fine because callers ask again each frame and kTapGap
// spaces the tries.
void Autopilot::Tap(const GameObject& widget) {
  const UIWidget* w = widget.GetComponent<UIWidget>();
  LiftDrag();  // the mouse is one finger: the look lets go before a button is pressed
  if (!w || busy > 0.0f || fingerDown) return;
  fingerDown = w->ScreenRect().Center();
  device.TouchDown(0, *fingerDown);
  busy = kTapGap;
}

// Returns true whenever a dialog is up, even if no tap could go out this frame, so that Act does
// nothing beneath it.
bool Autopilot::AnswerDialog(Scene&) {
  MessagePopupManager* popups = MessagePopupManager::Instance;
  if (!popups || !Shown(popups->Container)) return false;
  activity = "dialog " + (popups->TitleLabel ? popups->TitleLabel->Text() : std::string());
  ReleaseAll();
  LiftDrag();
  // The lost job's dialog, or the one for a person run down (its title without the mark).
  const bool failed = popups->TitleLabel &&
                      popups->TitleLabel->Text().starts_with(MissionController::FailedTitle.substr(0, 14));
  // A lost job is taken as lost ("Ok"), not revived, so the counts say how the driving went.
  if (failed) {
    // The first line of the body, without its colour marks, names what went wrong.
    if (popups->BodyLabel) {
      const std::string text = TextMarkup::Strip(popups->BodyLabel->Text());
      // With no line break, find gives npos and the whole text is kept.
      lastFailure = text.substr(0, text.find('\n'));
    }
    if (Shown(popups->NoContainer)) {
      Tap(*popups->NoContainer);
      return true;
    }
  }
  // Prefers agreeing: No is pressed only when neither Ok nor Yes is shown.
  for (const Ref<GameObject>* button : {&popups->OkContainer, &popups->YesContainer, &popups->NoContainer})
    if (Shown(*button)) {
      Tap(**button);
      break;
    }
  return true;
}

// Finds the start and end of a job by comparing InMission with inJob from the frame before. Act
// calls it ahead of its early returns, so time spent in dialogs counts towards the job too.
void Autopilot::TrackJobs(Scene& scene, float dt) {
  MissionController* calls = MissionController::Instance;
  if (!calls) return;
  const bool now = calls->InMission();
  if (now && !inJob) {
    inJob = true;
    jobTime = 0.0f;
    wonAtStart = calls->TotalJobsCompleted;
    lastFailure.clear();
  }
  if (inJob) jobTime += dt;
  if (!now && inJob) {
    inJob = false;
    ++summary.played;
    summary.jobSeconds += jobTime;
    // InMission turning false says only that the job is over; a completed count above the one
    // noted at the start is what makes it a win.
    if (calls->TotalJobsCompleted > wonAtStart) {
      ++summary.won;
    } else {
      ++summary.lostFor[lastFailure.empty() ? std::string("the job ended") : lastFailure];
    }
    Log::Info("autopilot: job " + std::to_string(summary.played) + " " +
              (calls->TotalJobsCompleted > wonAtStart ? "won" : "lost") + " after " +
              std::to_string(static_cast<int>(jobTime)) + " s");
  }
  (void)scene;
}

// Works out speeds from the change in position since the last call, so 0.1 m in 0.02 s gives 5
// m/s. Call it at most once a frame: a second call would find nobody moved and report them all as
// standing. A body seen for the first time has speed zero.
std::vector<Mover> Autopilot::Movers(Scene& scene, float dt) {
  std::vector<Mover> movers;
  std::map<const GameObject*, Vector3> now;
  const auto add = [&](const GameObject& body, float reach) {
    const Vector3 p = body.GetTransform().Position();
    now[&body] = p;
    Vector3 v;
    if (auto was = lastSeen.find(&body); was != lastSeen.end() && dt > 0.0f) {
      v = (p - was->second) * (1.0f / dt);
      v.y = 0.0f;
      if (v.Magnitude() > 40.0f) v = Vector3();  // moved to a new place, not walked or driven there
    }
    movers.push_back({p, v, reach});
  };
  if (Pedestrians* people = Pedestrians::Instance)
    for (const Pedestrians::Walker& w : people->Walkers())
      if (w.body && w.body->ActiveInHierarchy()) add(*w.body, kPersonReach);
  for (AICarHandler* car : scene.FindObjectsOfType<AICarHandler>()) add(car->GetGameObject(), kCarReach);
  // Replacing the whole map forgets bodies that were not seen this time. The pointers serve only
  // as keys and are never followed.
  lastSeen = std::move(now);
  return movers;
}

void Autopilot::LookRound(Scene& scene, RouteDriver::Car& car, float dt) {
  const std::vector<Mover> movers = Movers(scene, dt);
  car.clearAhead = ClearAlong(driver.PathAhead(car, kLookMetres), movers, kLookSeconds);
  // The planned way leads forward, so for reversing a straight 12 m line behind the vehicle is
  // checked instead.
  car.clearBehind = ClearAlong({car.position, car.position - car.forward * 12.0f}, movers, kLookSeconds);
}

void Autopilot::DriveTo(Scene& scene, Vector3 target, float dt) {
  VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
  if (!vehicle.Container) return;
  const Transform& body = vehicle.Container->GetTransform();
  RouteDriver::Car car{body.Position(), body.Forward(), VehicleManager::Instance->GetSpeed(), 1e9f};
  LookRound(scene, car, dt);
  sinceRoute += dt;
  // Shifts of up to 2 m in the target keep the present route, so a slightly moving target does not
  // cause a new search each frame.
  const bool moved = !routedTo || Vector3::Distance(*routedTo, target) > 2.0f;
  const bool strayed =
      !driver.Route().empty() && RoadRouter::Project(driver.Route(), car.position).distance > kOffRoute;
  // The timed refresh comes after 30 s, ten times kRouteEvery; a moved target or straying more
  // than 15 m off the way brings it forward.
  if (moved || strayed || sinceRoute > kRouteEvery * 10.0f) {
    const MapData* data = MapAtlas::For(scene).Map(GameState::For(scene).ActiveMapID);
    std::vector<Vector3> way;
    if (data) way = RoadRouter(data->Roads).Route(car.position, target);
    // Without map data or a road route it heads straight for the target, so the driver still has a
    // line to follow.
    if (way.empty()) way = {car.position, target};
    driver.SetRoute(std::move(way));
    routedTo = target;
    sinceRoute = 0.0f;
  }
  HoldDriveKeys(driver.Drive(car, dt));
  summary.stuckEvents = driver.StuckEvents();
}

// Presses the button a visible hint arrow sits on and returns true when it has used the frame. In
// a vehicle it first comes to a stop.
bool Autopilot::FollowHint(Scene& scene, float dt) {
  MissionController* calls = MissionController::Instance;
  if (!calls) return false;
  for (const PointerObject& entry : calls->_pointerObjects) {
    if (!entry.Pointer || !entry.Pointer->GetGameObject().ActiveInHierarchy()) continue;
    // The arrow sits on the button it points at.
    const Transform* parent = entry.Pointer->GetTransform().Parent();
    if (!parent || !parent->GetGameObject().GetComponent<UIWidget>()) continue;
    activity = "hint " + entry.ObjName;
    const bool inVehicle = GameState::For(scene).IsInVehicleMode && VehicleManager::Instance;
    if (inVehicle && creep > 0.0f) {
      // The driver's door would not open here: on a few metres and try again, if no one is in front;
      // else it waits, as people step back from the ambulance.
      const Transform& body = VehicleManager::Instance->GetActiveVehicle().Container->GetTransform();
      const RouteDriver::Car car{body.Position(), body.Forward(), VehicleManager::Instance->GetSpeed(), 1e9f};
      const bool clear = ClearAlong({car.position, car.position + car.forward * 15.0f}, Movers(scene, dt),
                                    kLookSeconds) > 12.0f;
      // Runs down while waiting for people as well, so the button is tried again after 1.5 s
      // whether or not the vehicle could move.
      creep -= dt;
      HoldDriveKeys(clear ? RouteDriver::Keys{true, false, false, false} : driver.Stop(car));
      return true;
    }
    if (inVehicle && std::fabs(VehicleManager::Instance->GetSpeed()) > 1.5f) {
      HoldDriveKeys(driver.Stop({{}, {}, VehicleManager::Instance->GetSpeed(), 1e9f}));
      return true;  // out only once standing
    }
    // The busy test comes first so that tries are counted, not frames. Every fourth one, at 4, 8
    // and so on, starts 1.5 s of creeping from the next frame; Act resets the count once on foot.
    if (inVehicle && busy <= 0.0f && ++outTries % 4 == 0) creep = 1.5f;
    ReleaseAll();
    Tap(parent->GetGameObject());
    return true;
  }
  return false;
}

// Relies on Act having checked that a mini-game is active.
void Autopilot::PlayMiniGame(Scene&) {
  activity = "mini-game";
  LiftDrag();
  const MiniGamePlayer::Keys k = miniGames.Next(QTEManager::Instance->ActiveQTE());
  Hold(KeyCode::Space, k.Space);
  Hold(KeyCode::LeftArrow, k.Left);
  Hold(KeyCode::RightArrow, k.Right);
  Hold(KeyCode::UpArrow, k.Up);
  Hold(KeyCode::DownArrow, k.Down);
  // W is not among the five keys above and may still be down from walking or driving.
  Hold(KeyCode::W, false);
}

// Steers by dragging the look towards the target and holding W. On the way in it leaves a trail of
// points more than 1 m apart, and on the way back it aims for the newest point left.
void Autopilot::WalkTo(Scene& scene, Vector3 target, float dt) {
  activity = "walking";
  PlayerHandler* player = GameManager::Instance ? GameManager::Instance->Player.Get() : nullptr;
  UIRoot* root = scene.FindObjectOfType<UIRoot>();
  if (!player || !root) return;
  const Vector3 at = player->GetPosition();
  // The way back to the ambulance is the way walked in: through the same doorways, retraced.
  if (walkingBack) {
    // Drops points already reached. With points at 0, 1.1 and 2.2 m and the player at 2.5, the
    // last is 0.3 m away and goes; the one at 1.1 is 1.4 m away and becomes the target. Once the
    // trail is empty, the real target counts again.
    while (!trail.empty() && std::hypot(trail.back().x - at.x, trail.back().z - at.z) < 1.2f)
      trail.pop_back();
    if (!trail.empty()) target = trail.back();
  } else if (trail.empty() || std::hypot(trail.back().x - at.x, trail.back().z - at.z) > 1.0f) {
    trail.push_back(at);
  }
  const Vector3 forward = player->GetTransform().Forward();
  // Signed turn still needed, the short way round: from 170 to -170 degrees it is 20, not -340.
  // Headings are measured from +z towards +x, hence x before z in atan2.
  const float error = Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Mathf::Rad2Deg,
                                        std::atan2(target.x - at.x, target.z - at.z) * Mathf::Rad2Deg);
  // The look: the mouse dragged across the middle of the screen, re-centred near the edges.
  const Vector2 centre = root->ScreenSize() * 0.5f;
  if (!dragAt && busy <= 0.0f && !fingerDown) {
    dragAt = centre;
    device.TouchDown(0, *dragAt);
  } else if (dragAt) {
    // Within 40 pixels of a side there is no room left to drag. Lifting here lets the branch above
    // start again from the centre once busy has run out.
    if (dragAt->x < 40.0f || dragAt->x > centre.x * 2.0f - 40.0f) {
      LiftDrag();
    } else if (std::fabs(error) > 2.0f) {
      // One pixel per degree of error, at most 40 a frame: 90 degrees off moves 40 pixels, 10
      // degrees off moves 10, so the turn slows as it closes in. Below 2 degrees it rests, to
      // avoid jitter.
      dragAt->x += std::clamp(error, -40.0f, 40.0f);
      device.TouchMove(0, *dragAt);
    }
  }
  // Nose against a wall: a sidestep along it before walking on.
  walkCheck += dt;
  if (walkCheck > 1.5f) {
    // Less than 0.3 m covered since the last check, 1.5 s or so ago, with W held counts as blocked
    // and gives one second of D.
    if (held[KeyCode::W] && Vector3::Distance(at, walkCheckAt) < 0.3f) sidestep = 1.0f;
    walkCheck = 0.0f;
    walkCheckAt = at;
  }
  sidestep = std::max(0.0f, sidestep - dt);
  // More than 30 degrees off, it turns on the spot rather than walking away from the line.
  Hold(KeyCode::W, std::fabs(error) < 30.0f);
  Hold(KeyCode::D, sidestep > 0.0f);
}

void Autopilot::Think(Scene& scene, float dt) {
  const std::string before = activity;
  Act(scene, dt);
  if (activity != before)
    Log::Info("autopilot: " + activity +
              (inJob ? " (" + std::to_string(static_cast<int>(jobTime)) + " s into the job)" : ""));
}

void Autopilot::Act(Scene& scene, float dt) {
  // Lifting a frame after the press gives the game one frame with the finger down.
  if (fingerDown) {
    device.TouchUp(0, *fingerDown);
    fingerDown.reset();
  }
  busy = std::max(0.0f, busy - dt);
  TrackJobs(scene, dt);
  if (AnswerDialog(scene)) return;
  ScreenManager* screens = ScreenManager::Instance;
  if (!screens) return;
  if (!screens->IsIngame()) {
    ReleaseAll();
    LiftDrag();
    activity = "menu";
    // The map number counts from zero: 1 starts the second map, anything else the first.
    const auto start =
        map == 1 ? ButtonHandler::ButtonType::StartGameMap2 : ButtonHandler::ButtonType::StartGameMap1;
    if (GameObject* button = ShownButton(scene, start)) Tap(*button);
    return;
  }
  MissionController* calls = MissionController::Instance;
  if (calls && Shown(calls->MissionPromptContainer)) {
    activity = "call";
    ReleaseAll();
    LiftDrag();
    if (GameObject* accept = ShownButton(scene, ButtonHandler::ButtonType::AcceptMission)) Tap(*accept);
    return;
  }
  NewAmbulanceMissionManager* jobs = calls ? calls->ambulanceMissionManager.Get() : nullptr;
  if (QTEManager::Instance && QTEManager::Instance->ActiveQTE()) return PlayMiniGame(scene);
  // The mini-game may have ended with Space held, and nothing below in the driving or walking
  // steps would let it go.
  Hold(KeyCode::Space, false);
  if (FollowHint(scene, dt)) return;
  const bool driving = GameState::For(scene).IsInVehicleMode && VehicleManager::Instance;
  // The steps that are driven: to the scene and to hospital. The others are done on foot.
  const bool driveStep =
      jobs && jobs->InMission && dynamic_cast<BaseAmbulanceDestinationComponent*>(jobs->ActiveComponent());
  if (driving) trail.clear();  // a new walk starts at the ambulance
  if (!driving) outTries = 0;
  if (driving && driveStep && jobs->MissionTarget) {
    activity = "driving";
    DriveTo(scene, *jobs->MissionTarget, dt);
    return;
  }
  if (!driving && jobs && jobs->InMission && jobs->MissionTarget) {
    // Set before each WalkTo, which uses it to choose between laying the trail and retracing it.
    walkingBack = dynamic_cast<BackdoorDestination*>(jobs->ActiveComponent()) != nullptr;
    return WalkTo(scene, *jobs->MissionTarget, dt);
  }
  // Nothing to do: the look is let go, and a vehicle is brought to a stop rather than left rolling
  // with its last keys held.
  LiftDrag();
  activity = "waiting";
  if (driving) {
    VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
    if (vehicle.Container) HoldDriveKeys(driver.Stop({{}, {}, VehicleManager::Instance->GetSpeed(), 1e9f}));
  } else {
    ReleaseAll();
  }
}

// One lost job out of three might read "3 jobs played, 2 won, 1 lost (the job ended 1)"; the
// brackets are left out when nothing was lost.
std::string Autopilot::SummaryLine() const {
  const Summary& s = summary;
  std::string lost;
  int lostCount = 0;
  for (const auto& [reason, count] : s.lostFor) {
    lost += (lost.empty() ? "" : ", ") + reason + " " + std::to_string(count);
    lostCount += count;
  }
  char line[512];
  // A long list of reasons is cut off at the buffer's end instead of running over it. With no jobs
  // played the average is given as 0.0, avoiding a division by zero.
  std::snprintf(line, sizeof line, "autopilot: %d jobs played, %d won, %d lost%s%s%s, %.1f s a job, %d stuck",
                s.played, s.won, lostCount, lost.empty() ? "" : " (", lost.c_str(), lost.empty() ? "" : ")",
                s.played ? s.jobSeconds / s.played : 0.0, s.stuckEvents);
  return line;
}

}  // namespace sv
