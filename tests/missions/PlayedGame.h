#pragma once
// The whole game built from the shipped content and played the way a person at a desktop plays it: the
// mouse (which the game takes as finger 0) on the interface buttons and the look area, the keyboard for
// driving, walking and the mini-games. Real Bullet, the real city, sounds mixed into memory.
//
// The driving keeps to the streets: a shortest way over the map's road graph, followed by steering
// with A and D towards a point ahead and holding the speed with W and S.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "QTEAutoplay.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "maps/MapAtlas.h"
#include "medical/QTEManager.h"
#include "missions/InjuredInfo.h"
#include "missions/MissionController.h"
#include "missions/MissionSet.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Mathf.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "player/PlayerDragListener.h"
#include "player/PlayerHandler.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {

class GameInputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

/// Node positions of the shortest way along `roads` from the node nearest `from` to the node nearest
/// `to`, then `to` itself.
inline std::vector<Vector3> RoadRoute(const RoadGraph& roads, Vector3 from, Vector3 to) {
  auto nearest = [&](Vector3 p) {
    int best = -1;
    float bestDistance = 0.0f;
    for (const RoadNode& n : roads.Nodes) {
      const float d = std::hypot(n.Position.x - p.x, n.Position.z - p.z);
      if (best < 0 || d < bestDistance) best = n.Id, bestDistance = d;
    }
    return best;
  };
  std::map<int, std::vector<std::pair<int, float>>> next;
  for (const RoadEdge& e : roads.Edges) {
    if (e.WrapOffset.SqrMagnitude() > 0.0f) continue;  // keep to the middle of the map
    const float length = roads.Length(e);
    if (e.LanesForward > 0) next[e.From].push_back({e.To, length});
    if (e.LanesBackward > 0) next[e.To].push_back({e.From, length});
  }
  const int start = nearest(from), goal = nearest(to);
  std::map<int, float> dist{{start, 0.0f}};
  std::map<int, int> previous;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  open.push({0.0f, start});
  while (!open.empty()) {
    const auto [d, node] = open.top();
    open.pop();
    if (node == goal) break;
    if (d > dist[node]) continue;
    for (const auto& [to, length] : next[node])
      if (!dist.count(to) || d + length < dist[to]) {
        dist[to] = d + length;
        previous[to] = node;
        open.push({dist[to], to});
      }
  }
  std::vector<Vector3> route;
  for (int node = goal; previous.count(node) || node == start; node = previous[node]) {
    route.push_back(roads.FindNode(node)->Position);
    if (node == start) break;
  }
  std::reverse(route.begin(), route.end());
  route.push_back(to);
  return route;
}

class PlayedGame : public ::testing::Test {
 protected:
  static constexpr float Dt = 0.02f;  // one physics step per frame

  PlayedGame() {
    Input::SetCurrent(&device);
    scene.AddSystem<GameInputPoll>();
    auto built = BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    EXPECT_TRUE(built.has_value());
    if (built) world = *built;
  }
  ~PlayedGame() override { Input::SetCurrent(nullptr); }

  GameManager& gm() const { return *GameManager::Instance; }
  MissionController& calls() const { return *MissionController::Instance; }
  NewAmbulanceMissionManager& jobs() const { return *calls().ambulanceMissionManager; }
  PlayerHandler& player() const { return *gm().Player; }
  VehicleData& vehicle() const { return world.Vehicles->GetActiveVehicle(); }
  Transform& car() const { return vehicle().Container->GetTransform(); }
  MissionComponent* step() const { return jobs().ActiveComponent(); }
  template <class T>
  T* Step() const {
    return dynamic_cast<T*>(step());
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  /// Frames until `done` holds or `seconds` pass; false on the time-out.
  bool FramesUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0.0f; t < seconds; t += Dt) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // ---- the mouse on the interface ----

  /// The first shown button of that action.
  GameObject* ShownButton(ButtonHandler::ButtonType action) const {
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
      if (button->ButtonActionType == action && button->GetGameObject().ActiveInHierarchy())
        return &button->GetGameObject();
    return nullptr;
  }
  Vector2 ScreenPoint(const GameObject& widget) const {
    return widget.GetComponent<UIWidget>()->ScreenRect().Center();
  }
  /// A key tapped: down for a frame, then up.
  void TapKey(KeyCode key) {
    device.PressKey(key);
    Frames(1);
    device.ReleaseKey(key);
    Frames(2);
  }
  /// A left click on the button of that action; false when none is shown.
  bool Click(ButtonHandler::ButtonType action) {
    GameObject* button = ShownButton(action);
    if (!button) return false;
    const Vector2 at = ScreenPoint(*button);
    device.TouchDown(0, at);
    Frames(1);
    device.TouchUp(0, at);
    Frames(2);
    return true;
  }

  // ---- on foot: the mouse looks, W walks ----

  /// Degrees from where the player looks to `target`, across the ground; positive to the right.
  float BearingTo(Vector3 target) const {
    const Vector3 forward = player().GetTransform().Forward();
    const Vector3 to = target - player().GetPosition();
    return Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Mathf::Rad2Deg,
                             std::atan2(to.x, to.z) * Mathf::Rad2Deg);
  }
  float GroundDistance(Vector3 a, Vector3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

  /// Looks round with the arrow keys rather than the mouse.
  bool lookWithKeys = false;

  /// Turns with the arrow keys until the player faces `target` within `tolerance` degrees.
  bool TurnWithKeys(Vector3 target, float tolerance) {
    bool facing = false;
    for (int frame = 0; frame < 400 && !facing; ++frame) {
      const float error = BearingTo(target);
      facing = std::fabs(error) < tolerance;
      // Tapped near the end, so the turn does not overshoot.
      const bool press = !facing && (std::fabs(error) > 15.0f || frame % 2 == 0);
      Key(KeyCode::RightArrow, press && error > 0.0f);
      Key(KeyCode::LeftArrow, press && error < 0.0f);
      Frames(1);
    }
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::LeftArrow, false);
    Frames(1);
    return facing;
  }
  /// Drags the mouse across the look area (or turns with the arrows) until the player faces `target`
  /// within `tolerance` degrees.
  bool TurnTowards(Vector3 target, float tolerance = 3.0f) {
    if (lookWithKeys) return TurnWithKeys(target, tolerance);
    const Vector2 centre = world.Root->ScreenSize() * 0.5f;
    Vector2 at = centre;
    device.TouchDown(0, at);
    Frames(1);
    bool facing = false;
    for (int frame = 0; frame < 400 && !facing; ++frame) {
      const float error = BearingTo(target);
      facing = std::fabs(error) < tolerance;
      at.x += std::clamp(error, -40.0f, 40.0f);
      if (at.x < 40.0f || at.x > centre.x * 2.0f - 40.0f) {  // lift and start again from the middle
        device.TouchUp(0, at);
        Frames(1);
        at = centre;
        device.TouchDown(0, at);
      } else {
        device.TouchMove(0, at);
      }
      Frames(1);
    }
    device.TouchUp(0, at);
    Frames(1);
    return facing;
  }
  /// Walks with W (steering with the mouse or the arrows on the way) until `arrived` holds; false after
  /// `seconds`.
  bool WalkTo(Vector3 target, const std::function<bool()>& arrived, float seconds = 30.0f) {
    if (!TurnTowards(target)) return false;
    device.PressKey(KeyCode::W);
    bool done = false;
    for (float t = 0.0f; t < seconds && !done; t += 0.5f) {
      done = FramesUntil(arrived, 0.5f);
      if (!done && std::fabs(BearingTo(target)) > 10.0f &&
          GroundDistance(player().GetPosition(), target) > 1.5f) {
        device.ReleaseKey(KeyCode::W);
        TurnTowards(target);
        device.PressKey(KeyCode::W);
      }
    }
    device.ReleaseKey(KeyCode::W);
    Frames(2);
    return done;
  }

  // ---- at the wheel: W and S hold the speed, A and D steer ----

  /// Miles per hour, as the speedometer shows.
  float Speed() const { return world.Vehicles->GetSpeed(); }
  void Key(KeyCode key, bool down) {
    if (down == held[key]) return;
    held[key] = down;
    if (down)
      device.PressKey(key);
    else
      device.ReleaseKey(key);
  }
  void ReleaseDrivingKeys() {
    for (KeyCode key : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D}) Key(key, false);
  }
  /// Follows `route` until `arrived` holds; false after `seconds`.
  bool DriveAlong(std::vector<Vector3> route, const std::function<bool()>& arrived, float seconds) {
    size_t next = 0;
    bool done = false;
    float stuckFor = 0.0f, reversing = 0.0f;
    bool turningRound = false;
    for (float t = 0.0f; t < seconds && !(done = arrived()); t += Dt) {
      const Vector3 at = car().Position();
      // Nosed into a wall: back off a little, as a driver would.
      stuckFor = std::fabs(Speed()) < 1.0f && held[KeyCode::W] ? stuckFor + Dt : 0.0f;
      if (stuckFor > 1.5f) reversing = 1.5f;
      if (reversing > 0.0f) {
        reversing -= Dt;
        Key(KeyCode::W, false);
        Key(KeyCode::S, true);
        Frames(1);
        continue;
      }
      // The next way point not yet reached; the last is driven right up to.
      while (next + 1 < route.size() && GroundDistance(at, route[next]) < 9.0f) ++next;
      const Vector3 aim = route[next];
      const Vector3 forward = car().Forward();
      const float error = Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Mathf::Rad2Deg,
                                            std::atan2(aim.x - at.x, aim.z - at.z) * Mathf::Rad2Deg);
      const float toCorner = GroundDistance(at, aim);
      // The way on lies behind: turn round by backing up with the wheels turned the other way.
      if (std::fabs(error) > 110.0f) turningRound = true;
      if (std::fabs(error) < 60.0f) turningRound = false;
      if (turningRound) {
        Key(KeyCode::W, false);
        Key(KeyCode::S, Speed() > -8.0f);
        Key(KeyCode::A, error > 0.0f);
        Key(KeyCode::D, error < 0.0f);
        Frames(1);
        continue;
      }
      const float wanted = std::fabs(error) > 25.0f ? 10.0f : (toCorner < 30.0f ? 18.0f : 40.0f);
      Key(KeyCode::D, error > 4.0f);
      Key(KeyCode::A, error < -4.0f);
      Key(KeyCode::W, Speed() < wanted);
      Key(KeyCode::S, Speed() > wanted + 5.0f);
      Frames(1);
    }
    ReleaseDrivingKeys();
    return done;
  }
  /// Drives over the streets of the map in use to `target`.
  bool DriveTo(Vector3 target, const std::function<bool()>& arrived, float seconds) {
    const MapData* map = MapAtlas::For(scene).Map(gm().ActiveMapID());
    if (!map) return false;
    return DriveAlong(RoadRoute(map->Roads, car().Position(), target), arrived, seconds);
  }

  // ---- the jobs ----

  /// Makes the shipped job of that name the next one the map starts.
  void ChooseTheJob(const std::string& name) {
    for (const auto& map : jobs().maps)
      for (const Ref<MissionSet>& set : map.sets)
        for (const auto& job : set->missionTemplates)
          if (job->name == name) {
            MissionSet* only = scene.CreateGameObject("Chosen job")->AddComponent<MissionSet>();
            only->missionTemplates = {job};
            only->missionMutations = {job};
            jobs().debugSet = only;
            jobs().debugIndex = 0;
            jobs().useDebugSet = true;
          }
    ASSERT_TRUE(jobs().useDebugSet) << name << " is not among the shipped jobs";
  }
  InjuredInfo& Patient() const {
    return *dynamic_cast<InjuredInfo*>(jobs().ActiveMission()->FindComponent("Patient"));
  }

  // ---- the mini-games, with the keys or the mouse ----

  void PlayMiniGame(QTEAutoplay& autoplay) {
    const QTEPlan plan =
        autoplay.Next(QTEManager::Instance ? QTEManager::Instance->ActiveQTE() : nullptr, *world.Root);
    if (plan.ConfirmDown) device.PressKey(KeyCode::Space);
    if (plan.ConfirmUp) device.ReleaseKey(KeyCode::Space);
    Key(KeyCode::RightArrow, plan.Move.x > 0.5f);
    Key(KeyCode::LeftArrow, plan.Move.x < -0.5f);
    Key(KeyCode::UpArrow, plan.Move.y > 0.5f);
    Key(KeyCode::DownArrow, plan.Move.y < -0.5f);
    switch (plan.PointerAct) {
      case QTEPlan::Pointer::Down: device.TouchDown(0, plan.At); break;
      case QTEPlan::Pointer::Move: device.TouchMove(0, plan.At); break;
      case QTEPlan::Pointer::Up: device.TouchUp(0, plan.At); break;
      case QTEPlan::Pointer::None: break;
    }
    Frames(1);
  }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput device;
  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  AudioMixer mixer;
  SoundSynth synth;
  Scene scene;
  GameWorld world;
  std::map<KeyCode, bool> held;
};

}  // namespace sv::test
