#include "game/ProgressCheckpoint.h"

#include "persistence/SaveDataManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/MessagePopupManager.h"
#include "vehicles/VehicleManager.h"

namespace sv {

ProgressCheckpoint* ProgressCheckpoint::Instance = nullptr;

void ProgressCheckpoint::Awake() {
  if (!Instance) Instance = this;
}

void ProgressCheckpoint::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ProgressCheckpoint::Start() {
  if (SaveDataManager* save = SaveDataManager::Instance) save->CountLaunch();
}

void ProgressCheckpoint::ShowCannotSaveNotice() {
  if (MessagePopupManager* popups = MessagePopupManager::Instance)
    popups->ShowMessage(CannotSaveTitle, CannotSaveBody);
}

void ProgressCheckpoint::Update() {
  // Told once each time saving stops working; the game plays on and the store keeps trying.
  if (PrefsStore::Current().TakeCannotSaveNotice()) ShowCannotSaveNotice();
  // Real time: a paused game is still being played, and its counts still need keeping.
  const float dt = Time::UnscaledDeltaTime();
  unsavedPlayTime += dt;
  sinceCheckpoint += dt;
  if (sinceCheckpoint >= CheckpointSeconds) SaveNow();
}

void ProgressCheckpoint::SaveNow() {
  sinceCheckpoint = 0.0f;
  ++checkpoints;
  VehicleManager* vehicles = VehicleManager::Instance;
  SaveDataManager* save = SaveDataManager::Instance;
  if (vehicles) {
    vehicles->SaveDriveDistance();
    vehicles->WriteDriveTime();
    if (save)
      for (size_t i = 0; i < vehicles->Vehicles.size(); ++i)
        save->SetVehicleMileage(static_cast<int32_t>(i), vehicles->Vehicles[i].Mileage);
  }
  if (save) {
    save->AddPlayTime(static_cast<float>(unsavedPlayTime));
    unsavedPlayTime = 0.0;
    save->SaveProgressNow();
  }
  PrefsStore::Current().Flush();  // a failed write is logged by the store and tried again
}

}  // namespace sv
