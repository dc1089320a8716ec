#pragma once
// One ambulance job as authored: its ordered steps, the call text and radio clip of its prompt. The
// job driver runs a private copy of it (the copy constructor copies every component as its own class),
// so a running job never changes the asset.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "missions/MissionComponent.h"

namespace sv {

class AudioClip;
class MissionInfo;

/// Authoring data the game does not read: a variant of a job and where it is kept.
struct MissionMutation {
  std::string name;
  std::string path;
};

class AmbulanceMission {
 public:
  /// A stay-here condition on the job driver's stack.
  struct Condition {
    /// True while the condition still holds.
    using ConditionDelegate = std::function<bool()>;
    ConditionDelegate conditionDelegate;
    /// The step to return to when it fails.
    int jumpIndex = 0;
  };

  /// The job's name: its file name without the extension ("accident-raffles-road").
  std::string name;
  /// The steps in order, each of its own class.
  std::vector<std::unique_ptr<MissionComponent>> missionComponents;
  /// The call text of the job prompt (markup included).
  std::string description;
  /// The radio clip played with the prompt; made when the world loads the job.
  std::shared_ptr<const AudioClip> promptAudioClip;
  /// Picks the radio clip's sound (authored).
  int promptAudioSeed = 0;
  /// The job's MissionInfo, set when that step starts; null until then.
  MissionInfo* missionInfo = nullptr;
  std::vector<MissionMutation> mutations;

  AmbulanceMission() = default;
  AmbulanceMission(const AmbulanceMission& other);
  AmbulanceMission& operator=(const AmbulanceMission& other);
  AmbulanceMission(AmbulanceMission&&) noexcept = default;
  AmbulanceMission& operator=(AmbulanceMission&&) noexcept = default;

  /// The step at `index`; null outside the list.
  MissionComponent* Item(int index) const;
  MissionComponent* operator[](int index) const { return Item(index); }
  int Count() const { return static_cast<int>(missionComponents.size()); }

  /// Replaces every component whose `type` was changed with a new one of the class it now names.
  void CheckTypes();
  /// The component that the first entry of missionInfo's name table called `name` points at (exact
  /// match); null before MissionInfo started, for an unknown name or an index outside the list.
  MissionComponent* FindComponent(std::string_view name) const;
};

}  // namespace sv
