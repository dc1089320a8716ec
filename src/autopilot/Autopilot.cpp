#include "autopilot/Autopilot.h"

#include <cmath>
#include <cstdio>

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "maps/MapAtlas.h"
#include "missions/BaseAmbulanceDestinationComponent.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/RoadRouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "traffic/AICarHandler.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"

namespace sv {
namespace {

constexpr float kTapGap = 0.3f;      // seconds between taps, as a quick hand manages
constexpr float kRouteEvery = 3.0f;  // seconds between fresh looks at the way
constexpr float kOffRoute = 15.0f;   // metres off the way before it is worked out again

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

GameObject* ShownButton(Scene& scene, ButtonHandler::ButtonType action) {
  for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
    if (button->ButtonActionType == action && button->GetGameObject().ActiveInHierarchy())
      return &button->GetGameObject();
  return nullptr;
}

// Metres to the nearest traffic car in a narrow cone ahead.
float ClearAhead(Scene& scene, Vector3 at, Vector3 forward) {
  float nearest = 1e9f;
  const float heading = std::atan2(forward.x, forward.z);
  for (AICarHandler* car : scene.FindObjectsOfType<AICarHandler>()) {
    const Vector3 p = car->GetTransform().Position();
    const float dx = p.x - at.x, dz = p.z - at.z;
    const float d = std::hypot(dx, dz);
    if (d < 1.0f || d > 40.0f) continue;
    float off = std::atan2(dx, dz) - heading;
    off = std::remainder(off, 2.0f * 3.14159265f);
    // Within about a lane's width of the line ahead.
    if (std::fabs(off) < 1.2f && std::fabs(d * std::sin(off)) < 2.2f) nearest = std::min(nearest, d);
  }
  return nearest;
}

}  // namespace

Autopilot::Autopilot(ScriptedInput& device, int map) : device(device), map(map) {}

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

void Autopilot::Tap(const GameObject& widget) {
  const UIWidget* w = widget.GetComponent<UIWidget>();
  if (!w || busy > 0.0f || fingerDown) return;
  fingerDown = w->ScreenRect().Center();
  device.TouchDown(0, *fingerDown);
  busy = kTapGap;
}

bool Autopilot::AnswerDialog(Scene&) {
  MessagePopupManager* popups = MessagePopupManager::Instance;
  if (!popups || !Shown(popups->Container)) return false;
  activity = "dialog";
  ReleaseAll();
  const bool failed = popups->TitleLabel && popups->TitleLabel->Text() == MissionController::FailedTitle;
  // A lost job is taken as lost ("Ok"), not revived, so the counts say how the driving went.
  if (failed) {
    // The first line of the body, without its colour marks, names what went wrong.
    if (popups->BodyLabel) {
      const std::string text = TextMarkup::Strip(popups->BodyLabel->Text());
      lastFailure = text.substr(0, text.find('\n'));
    }
    if (Shown(popups->NoContainer)) Tap(*popups->NoContainer);
    return true;
  }
  for (const Ref<GameObject>* button : {&popups->OkContainer, &popups->YesContainer, &popups->NoContainer})
    if (Shown(*button)) {
      Tap(**button);
      break;
    }
  return true;
}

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

void Autopilot::DriveTo(Scene& scene, Vector3 target, float dt) {
  VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
  if (!vehicle.Container) return;
  const Transform& body = vehicle.Container->GetTransform();
  RouteDriver::Car car{body.Position(), body.Forward(), VehicleManager::Instance->GetSpeed(), 1e9f};
  car.clearAhead = ClearAhead(scene, car.position, car.forward);
  sinceRoute += dt;
  const bool moved = !routedTo || Vector3::Distance(*routedTo, target) > 2.0f;
  const bool strayed =
      !driver.Route().empty() && RoadRouter::Project(driver.Route(), car.position).distance > kOffRoute;
  if (moved || strayed || sinceRoute > kRouteEvery * 10.0f) {
    const MapData* data = MapAtlas::For(scene).Map(GameState::For(scene).ActiveMapID);
    std::vector<Vector3> way;
    if (data) way = RoadRouter(data->Roads).Route(car.position, target);
    if (way.empty()) way = {car.position, target};
    driver.SetRoute(std::move(way));
    routedTo = target;
    sinceRoute = 0.0f;
  }
  const RouteDriver::Keys k = driver.Drive(car, dt);
  Hold(KeyCode::W, k.W);
  Hold(KeyCode::S, k.S);
  Hold(KeyCode::A, k.A);
  Hold(KeyCode::D, k.D);
  summary.stuckEvents = driver.StuckEvents();
}

void Autopilot::Think(Scene& scene, float dt) {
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
    activity = "menu";
    const auto start =
        map == 1 ? ButtonHandler::ButtonType::StartGameMap2 : ButtonHandler::ButtonType::StartGameMap1;
    if (GameObject* button = ShownButton(scene, start)) Tap(*button);
    return;
  }
  MissionController* calls = MissionController::Instance;
  if (calls && Shown(calls->MissionPromptContainer)) {
    activity = "call";
    ReleaseAll();
    if (GameObject* accept = ShownButton(scene, ButtonHandler::ButtonType::AcceptMission)) Tap(*accept);
    return;
  }
  NewAmbulanceMissionManager* jobs = calls ? calls->ambulanceMissionManager.Get() : nullptr;
  const bool driving = GameState::For(scene).IsInVehicleMode && VehicleManager::Instance;
  // The steps that are driven: to the scene and to hospital. The others are done on foot.
  const bool driveStep =
      jobs && jobs->InMission && dynamic_cast<BaseAmbulanceDestinationComponent*>(jobs->ActiveComponent());
  if (driving && driveStep && jobs->MissionTarget) {
    activity = "driving";
    DriveTo(scene, *jobs->MissionTarget, dt);
    return;
  }
  activity = "waiting";
  if (driving) {
    VehicleData& vehicle = VehicleManager::Instance->GetActiveVehicle();
    if (vehicle.Container) {
      const RouteDriver::Keys k = driver.Stop({{}, {}, VehicleManager::Instance->GetSpeed(), 1e9f});
      Hold(KeyCode::W, k.W), Hold(KeyCode::S, k.S), Hold(KeyCode::A, false), Hold(KeyCode::D, false);
    }
  } else {
    ReleaseAll();
  }
}

std::string Autopilot::SummaryLine() const {
  const Summary& s = summary;
  std::string lost;
  int lostCount = 0;
  for (const auto& [reason, count] : s.lostFor) {
    lost += (lost.empty() ? "" : ", ") + reason + " " + std::to_string(count);
    lostCount += count;
  }
  char line[512];
  std::snprintf(line, sizeof line, "autopilot: %d jobs played, %d won, %d lost%s%s%s, %.1f s a job, %d stuck",
                s.played, s.won, lostCount, lost.empty() ? "" : " (", lost.c_str(), lost.empty() ? "" : ")",
                s.played ? s.jobSeconds / s.played : 0.0, s.stuckEvents);
  return line;
}

}  // namespace sv
