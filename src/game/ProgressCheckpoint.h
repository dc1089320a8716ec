#pragma once
// Keeps what the game counts from being lost: it counts each launch and the time played, and writes
// everything counted (the distances and mileages, the drive time, the progress record) through to the
// disk at least every CheckpointSeconds of real time, when the player goes back to the main menu and
// when the game quits by any way (the leave dialog, the window closing, a termination signal). A kill
// at any moment therefore costs at most one interval of counting. When the store cannot reach its file
// (a read-only save, a full disk) the player is told so once, and play goes on.

#include "platform/core/Component.h"

namespace sv {

class ProgressCheckpoint : public Behaviour {
 public:
  /// The first one created; a later one leaves it in place. Cleared when that one is destroyed.
  static ProgressCheckpoint* Instance;

  /// Seconds of real time between two checkpoints while the game runs.
  static constexpr float CheckpointSeconds = 30.0f;
  /// The dialog shown once each time the preferences store stops reaching its file (a read-only save,
  /// a full disk); play goes on and the store tries again.
  static constexpr const char* CannotSaveTitle = "Progress cannot be saved";
  static constexpr const char* CannotSaveBody =
      "Your progress cannot be written to disk right now: the save file is read-only or the disk is "
      "full. You can play on, and saving is tried again as you go.";

  /// Writes everything counted now and flushes the preferences store to disk. Main thread, any time.
  void SaveNow();
  /// Checkpoints written since start-up (the periodic ones and SaveNow).
  int Checkpoints() const { return checkpoints; }
  /// Real-time seconds since the last checkpoint.
  float SecondsSinceCheckpoint() const { return sinceCheckpoint; }

  void OnApplicationQuit() override { SaveNow(); }
  /// The app going to the background may be the last the game hears of it.
  void OnApplicationPause(bool paused) override {
    if (paused) SaveNow();
  }

 protected:
  void Awake() override;
  /// Counts the launch; runs after the save-data manager has loaded the records.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowCannotSaveNotice();
  float sinceCheckpoint = 0.0f;
  // Summed here in double and added to the record at each checkpoint: a float total of thousands of
  // seconds would round away part of every 20 ms frame.
  double unsavedPlayTime = 0.0;
  int checkpoints = 0;
};

}  // namespace sv
