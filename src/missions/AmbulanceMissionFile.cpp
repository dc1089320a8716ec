/*
 * Converts ambulance jobs between their content text and AmbulanceMission. Both loading functions
 * pass ReadMission as a callback to the content reader and give the resulting error text and
 * mission to Finish, which builds the result. Writing goes the other way through a ContentNode
 * tree with the same keys that ReadMission accepts, so a key added on one side has to be added on
 * the other.
 */
#include "missions/AmbulanceMissionFile.h"

#include "missions/MissionComponentFields.h"
#include "missions/MissionRules.h"
#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

constexpr size_t kMaxSteps = 256;

AmbulanceMission ReadMission(const ContentValue& root) {
  root.OnlyKeys({"version", "description", "promptAudioSeed", "mutations", "missionComponents"});
  // The lower and upper bounds are the same, so just the current version is accepted.
  root["version"].Int(kAmbulanceMissionVersion, kAmbulanceMissionVersion);
  AmbulanceMission mission;
  mission.description = root["description"].String();
  if (mission.description.empty()) root["description"].Fail("a job needs a call text");
  mission.promptAudioSeed = root.Int("promptAudioSeed", 0, 0, 1 << 20);
  if (auto mutations = root.Find("mutations")) {
    for (const ContentValue& m : mutations->Items(0, 64)) {
      m.OnlyKeys({"name", "path"});
      mission.mutations.push_back({m["name"].String(), m["path"].String()});
    }
  }
  for (const ContentValue& entry : root["missionComponents"].Items(1, kMaxSteps))
    mission.missionComponents.push_back(ReadMissionComponent(entry));
  // Runs after the last step has been read, so the rules can look at the job as a whole.
  CheckMissionRules(mission);
  return mission;
}

AmbulanceMissionLoad Finish(std::string error, AmbulanceMission&& mission, std::string name) {
  AmbulanceMissionLoad load;
  load.Error = std::move(error);
  // The name is set and the mission shared just for a load without error; otherwise the result
  // carries the error and no mission.
  if (load.Ok()) {
    mission.name = std::move(name);
    load.Mission = std::make_shared<AmbulanceMission>(std::move(mission));
  }
  return load;
}

}  // namespace

AmbulanceMissionLoad ParseAmbulanceMission(std::string_view text, std::string_view fileLabel,
                                           std::string name) {
  AmbulanceMission mission;
  std::string error =
      ReadContent(text, fileLabel, [&](const ContentValue& root) { mission = ReadMission(root); });
  return Finish(std::move(error), std::move(mission), std::move(name));
}

AmbulanceMissionLoad LoadAmbulanceMissionFile(const std::filesystem::path& file) {
  AmbulanceMission mission;
  std::string error = ReadContentFile(file, [&](const ContentValue& root) { mission = ReadMission(root); });
  // The job's name comes from the file name, not from the content: a file
  // "accident-raffles-road.json" gives "accident-raffles-road".
  AmbulanceMissionLoad load = Finish(std::move(error), std::move(mission), file.stem().string());
  // Logged here because this function knows it is loading a file; ParseAmbulanceMission leaves
  // reporting to its caller.
  if (!load.Ok()) Log::Error("missions: " + load.Error);
  return load;
}

// The name, the prompt clip and missionInfo are not written: the first comes from the file name,
// and the other two are set at run time.
std::string AmbulanceMissionToJson(const AmbulanceMission& mission) {
  ContentNode root = ContentNode::Object();
  root.Set("version", kAmbulanceMissionVersion).Set("description", mission.description);
  root.Set("promptAudioSeed", mission.promptAudioSeed);
  // Left out when empty, which ReadMission accepts because it treats the key as optional.
  if (!mission.mutations.empty()) {
    ContentNode mutations = ContentNode::Array();
    for (const MissionMutation& m : mission.mutations)
      mutations.Push(ContentNode::Object().Set("name", m.name).Set("path", m.path));
    root.Set("mutations", mutations);
  }
  ContentNode steps = ContentNode::Array();
  for (const auto& component : mission.missionComponents)
    if (component) steps.Push(WriteMissionComponent(*component));
  root.Set("missionComponents", steps);
  return root.Dump(2) + "\n";
}

}  // namespace sv
