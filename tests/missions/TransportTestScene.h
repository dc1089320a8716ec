#pragma once
// The job scene of MissionTestScene with what treating and carrying a patient needs: a Bullet world
// with a road, the on-foot player as the game builds it (arms, tools and treatment animations from the
// game's people), the walker's trolley made the wheeled stretcher, a patient lying ahead of the player,
// the mini-game panels with a scripted pointer and scripted keys, and an ambulance with its rear-door
// zone. The tool in hand is chosen as the game flow does it (the shared state and the tool's object).

#include <memory>
#include <string>

#include "QTEAutoplay.h"
#include "missions/MissionTestScene.h"
#include "missions/BackdoorDestination.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredNPC.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionNames.h"
#include "missions/PatientFigures.h"
#include "missions/StretcherObstacles.h"
#include "missions/WheeledStretcher.h"
#include "missions/WheeledStretcherBuilder.h"
#include "medical/QTEManager.h"
#include "medical/QTEPanels.h"
#include "people/PeopleTestContent.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerHandler.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {

/// What the game flow does each frame for the mini-games: hands the QTE manager this frame's keys.
class QTEKeysFeed : public Behaviour {
 public:
  QTEInputs next;

 protected:
  void Update() override {
    if (QTEManager::Instance) QTEManager::Instance->SetInputs(next);
    next.ConfirmDown = next.ConfirmUp = false;
  }
};

struct TransportTestScene : MissionTestScene {
  static constexpr float Step = 0.02f;
  /// Where the patient lies: ahead of the player, who starts at the origin facing +z.
  static constexpr Vector3 PatientAt{0.0f, 0.0f, 2.5f};

  PhysicsWorld& physics = scene.AddSystem<PhysicsWorld>();
  GameObject* managers = scene.CreateGameObject("Medical");
  QTEManager* qte = managers->AddComponent<QTEManager>();
  QTEKeysFeed* keys = managers->AddComponent<QTEKeysFeed>();
  UIEventSystem* events = uiObject->AddComponent<UIEventSystem>();
  ScriptedPointer& pointer = events->AddSource<ScriptedPointer>();
  GameObject* toolsPanel = scene.CreateGameObject("ToolsPanel", &uiObject->GetTransform());
  OnFootPlayer player;
  WheeledStretcher* stretcher = nullptr;
  InjuredNPC* patient = nullptr;
  VehicleManager* vehicles = nullptr;
  VehicleHandler* ambulance = nullptr;
  MissionTrigger* rearDoors = nullptr;
  MissionTrigger* hospital = Zone("Hospital", {100.0f, 0.0f, 0.0f});

  TransportTestScene() {
    GameObject* road = scene.CreateGameObject("Road");
    road->SetLayer(Layers::NameToLayer("Road"));
    road->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

    QTEPanels::BuildAll(*uiObject, *qte);
    toolsPanel->SetActive(false);
    GameState::For(scene).ToolsPanel = toolsPanel;

    player = BuildOnFootPlayer(scene, &GamePeople(), nullptr);
    player.Root->SetActive(true);
    Player().SetSpawnPosition({0.0f, PlayerHandler::EyeHeight, 0.0f}, Vector3::forward());
    manager->player = player.Handler;
    stretcher = EquipWheeledStretcher(*player.Tools.Find("STRETCHER"), &GamePeople(), &synth, 2);

    GameObject* site = scene.CreateGameObject("Site");
    site->GetTransform().SetPosition(PatientAt);
    patient = PatientFigures::BuildLying(scene, GamePeople(), &site->GetTransform(), 0);

    BuildAmbulance();
    manager->_hospitalDestination = hospital;
    Frames(1, Step);
  }

  PlayerHandler& Player() const { return *player.Handler; }

  /// The tool in hand, as GameManager::SelectToolByType leaves it.
  void SelectTool(FPSToolType tool) {
    GameState::For(scene).SelectedTool = tool;
    toolsPanel->SetActive(false);
    for (const auto& entry : player.Tools.Tools)
      if (entry.Object) entry.Object->SetActive(entry.ToolName == ToolTypeName(tool));
  }
  void OpenToolsPanel() { toolsPanel->SetActive(true); }
  /// The use-tool button, as the flow forwards it.
  void UseTool() { manager->OnToolUsed.Invoke(); }

  /// The accident job of the game with the patient needing `tool`: drive-to-scene and walk steps left
  /// out, the job starts at the treatment. Names: "Patient", and "StretcherObstacles" when given.
  std::shared_ptr<AmbulanceMission> Job(FPSToolType tool, std::vector<StretcherObstacles::Obstacle> fires = {}) {
    JobBuilder job("accident");
    auto& injured = job.Add<InjuredInfo>();
    injured.Human.Target = patient;
    injured.Tool = tool;
    job.Name("Patient", 1);
    if (!fires.empty()) {
      job.Add<StretcherObstacles>().obstacles = std::move(fires);
      job.Name("StretcherObstacles", 2);
    }
    job.Add<HealPerson>().injuredInfoReference = "Patient";
    job.Add<LoadOntoStretcher>().injuredInfoReference = "Patient";
    job.Add<BackdoorDestination>().injuredInfoReference = "Patient";
    job.Add<HospitalDestination>();
    return job.Build();
  }
  /// Starts `job` as the mission controller does when it is accepted.
  void Start(std::shared_ptr<AmbulanceMission> job) {
    manager->preparedMission = std::move(job);
    controller->AcceptMission();
  }
  template <class T>
  T* Active() const {
    return dynamic_cast<T*>(manager->ActiveComponent());
  }

  /// Plays the running mini-game for one frame with `autoplay`, keys and pointer as a person would.
  void PlayMiniGame(QTEAutoplay& autoplay) {
    const QTEPlan plan = autoplay.Next(qte->ActiveQTE(), *ui);
    keys->next.ConfirmDown = plan.ConfirmDown;
    keys->next.ConfirmUp = plan.ConfirmUp;
    keys->next.ConfirmHeld = plan.ConfirmDown || (keys->next.ConfirmHeld && !plan.ConfirmUp);
    keys->next.Move = plan.Move;
    switch (plan.PointerAct) {
      case QTEPlan::Pointer::Down: pointer.Down(plan.At); break;
      case QTEPlan::Pointer::Move: pointer.Move(plan.At); break;
      case QTEPlan::Pointer::Up: pointer.Up(plan.At); break;
      case QTEPlan::Pointer::None: break;
    }
    Frames(1, Step);
  }

 private:
  void BuildAmbulance() {
    GameObject* managers = scene.CreateGameObject("Vehicles");
    managers->SetActive(false);
    vehicles = managers->AddComponent<VehicleManager>();
    // The test program keeps the people for its whole run.
    vehicles->PatientLooks = PatientFigures::VehicleLooks(
        std::shared_ptr<const PeopleLibrary>(&GamePeople(), [](const PeopleLibrary*) {}), 2);
    GameObject* car = scene.CreateGameObject("Ambulance");
    car->GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
    ambulance = car->AddComponent<VehicleHandler>();
    GameObject* bay = scene.CreateGameObject("Stretcher", &car->GetTransform());
    ambulance->stretcherPosition = &bay->GetTransform();
    GameObject* doors = scene.CreateGameObject("RearDoors", &car->GetTransform());
    doors->GetTransform().SetLocalPosition({0.0f, 0.5f, -3.0f});
    doors->AddComponent<MeshRenderer>()->SetEnabled(false);
    rearDoors = doors->AddComponent<MissionTrigger>();
    VehicleData data;
    data.Container = car;
    data.CarScript = ambulance;
    data.Destination = &doors->GetTransform();
    vehicles->Vehicles.push_back(std::move(data));
    managers->SetActive(true);
  }
};

}  // namespace sv::test
