// Job files: a whole job read into its component classes and written back, the one error line each
// fault gives, and a map's sets that keep playing when one job file is broken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceMissionFile.h"
#include "missions/HealPerson.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/MapJobsFile.h"
#include "missions/MissionInfo.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/StretcherObstacles.h"
#include "platform/core/Log.h"

namespace sv::test {
namespace {

// An accident by a burning car: the whole road from the call to the hospital.
const std::string kAccident = R"({
  "version": 1,
  "description": "[FF3333]Car crash[-] on Raffles Road!\n[c][333333]One driver hurt.",
  "promptAudioSeed": 7,
  "missionComponents": [
    {"type": "MissionInfo", "missionType": "ACCIDENT_INJURED", "duration": 150, "peopleToSave": 1,
     "componentReferences": [{"name": "Patient", "index": 1}, {"name": "StretcherObstacles", "index": 3}]},
    {"type": "InjuredInfo", "Human": "site/accident/0/patient/0", "Tool": "MED_KIT"},
    {"type": "LoadMission", "missionObject": {"patients": [{"place": "site/accident/0/patient/0", "personIndex": 0,
      "look": "civilian"}], "fires": ["fire/Raffles Road/0", {"place": "site/accident/0", "offset": [2, 0, -3]}]}},
    {"type": "StretcherObstacles", "obstacles": [{"obstacle": "fire/Raffles Road/0", "size": 2.5},
      {"obstacle": "site/accident/0", "offset": [2, 0, -3], "size": 1.5}]},
    {"type": "AmbulanceDestination", "setDestination": "site/accident/0"},
    {"type": "PersonDestination", "setDestination": "site/accident/0/patient/0", "injuredInfoReference": "Patient",
     "addPersistantProximityCondition": true},
    {"type": "HealPerson", "injuredInfoReference": "Patient"},
    {"type": "PopPersistantCondition"},
    {"type": "LoadOntoStretcher", "injuredInfoReference": "Patient"},
    {"type": "BackdoorDestination", "injuredInfoReference": "Patient"},
    {"type": "HospitalDestination"}
  ]
})";

// Swaps only the first occurrence of `from`, so a fault case has to quote enough text to hit the
// intended step. If `from` is absent the running test is marked as failed, but the text comes back
// unchanged and the test goes on.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Follows one job text through the parser, field by field. The index of a step in
// missionComponents is its index in the job, and componentReferences point at steps by that same
// index.
TEST(AmbulanceMissionFile, AJobIsReadIntoItsComponentClassesWithTheirFields) {
  const AmbulanceMissionLoad load = ParseAmbulanceMission(kAccident, "accident.json", "accident");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const AmbulanceMission& job = *load.Mission;
  // The JSON holds no name of its own; the job takes it from what the caller passes in.
  EXPECT_EQ(job.name, "accident");
  // In the raw string of kAccident the \n is a JSON escape of two characters; here it is a real
  // line break, so this also checks that the parser decodes it.
  EXPECT_EQ(job.description, "[FF3333]Car crash[-] on Raffles Road!\n[c][333333]One driver hurt.");
  EXPECT_EQ(job.promptAudioSeed, 7);
  ASSERT_EQ(job.Count(), 11);
  // A cast to a reference throws std::bad_cast when the step has another class, so a wrongly typed
  // step fails the test here instead of giving a null pointer.
  const auto& info = dynamic_cast<const MissionInfo&>(*job[0]);
  EXPECT_EQ(info.missionType, MissionType::ACCIDENT_INJURED);
  ASSERT_EQ(info.componentReferences.size(), 2u);
  EXPECT_EQ(info.componentReferences[1].name, "StretcherObstacles");
  EXPECT_EQ(info.componentReferences[1].index, 3);
  const auto& patient = dynamic_cast<const InjuredInfo&>(*job[1]);
  EXPECT_EQ(patient.Human.Place, "site/accident/0/patient/0");
  EXPECT_EQ(patient.Tool, FPSToolType::MED_KIT);
  const auto& setup = dynamic_cast<const LoadMission&>(*job[2]).setup;
  ASSERT_EQ(setup.patients.size(), 1u);
  EXPECT_EQ(setup.patients[0].look, "civilian");
  // Fires can be written in two ways: a bare place name, which gets a zero offset, or an object
  // with a place and its own offset. The job has one of each.
  ASSERT_EQ(setup.fires.size(), 2u);
  EXPECT_EQ(setup.fires[0].place, "fire/Raffles Road/0");
  EXPECT_EQ(setup.fires[0].offset, Vector3{});
  EXPECT_EQ(setup.fires[1].place, "site/accident/0");
  EXPECT_EQ(setup.fires[1].offset, (Vector3{2.0f, 0.0f, -3.0f}));
  const auto& obstacles = dynamic_cast<const StretcherObstacles&>(*job[3]).obstacles;
  ASSERT_EQ(obstacles.size(), 2u);
  EXPECT_FLOAT_EQ(obstacles[0].size, 2.5f);
  EXPECT_EQ(obstacles[1].offset, (Vector3{2.0f, 0.0f, -3.0f}));
  EXPECT_EQ(dynamic_cast<const AmbulanceDestinationComponent&>(*job[4]).setDestination.Place,
            "site/accident/0");
  const auto& person = dynamic_cast<const PersonDestinationComponent&>(*job[5]);
  EXPECT_TRUE(person.addPersistantProximityCondition);
  // The job text leaves this field out, so the check covers its default; the similarly named
  // proximity field above is the one that was set.
  EXPECT_FALSE(person.addPersistantCondition);
  // No sound is given in the job text, so this is the value the step ends up with when the field
  // is missing.
  EXPECT_EQ(dynamic_cast<const HealPerson&>(*job[6]).sound, SoundManager::SoundList::Bandage);
  EXPECT_EQ(job[10]->type, MissionComponent::ComponentType::HospitalDestination);
}

// Compares two written texts with each other and not with kAccident, so the spacing and the short
// forms of the source do not matter. What must hold is that reading the written text and writing
// it again changes nothing.
TEST(AmbulanceMissionFile, AJobWrittenOutReadsBackTheSame) {
  const AmbulanceMissionLoad first = ParseAmbulanceMission(kAccident, "accident.json", "accident");
  ASSERT_TRUE(first.Ok()) << first.Error;
  const std::string written = AmbulanceMissionToJson(*first.Mission);
  const AmbulanceMissionLoad again = ParseAmbulanceMission(written, "written.json", "accident");
  ASSERT_TRUE(again.Ok()) << again.Error << "\n" << written;
  EXPECT_EQ(AmbulanceMissionToJson(*again.Mission), written);
}

// One faulty input and the error it must give. The job test replaces `from` by `to` in kAccident;
// the sets-file test leaves `from` empty and writes `to` as the entire file.
struct FaultCase {
  const char* from;
  const char* to;
  // Only the beginning of the message, after the file name in the sets-file test, so an entry may
  // stop early where the rest is parser detail, as "j.json: byte " does.
  const char* error;
};

// Each entry puts a single fault into the otherwise valid kAccident, so the message must come from
// that change. The place in the message is where the fault shows, which is not always the line
// that was edited.
TEST(AmbulanceMissionFile, EachFaultGivesOneLineNamingTheFileThePlaceAndTheFault) {
  // Pointing "Patient" at index 2 names the LoadMission step, and the error appears at step 5, the
  // first that uses the name; index 40 lies outside steps 0 to 10 and is reported at the reference
  // itself. Turning off the proximity condition in step 5 makes step 7 faulty, as it then has
  // nothing to drop. A step added after the last one gets index 11.
  const FaultCase cases[] = {
      {R"("version": 1)", R"("version": 2)", "j.json: version: must be between 1 and 1"},
      {R"("type": "HealPerson")", R"("type": "Heal")",
       R"(j.json: missionComponents[6].type: unknown component type "Heal")"},
      {R"({"type": "PopPersistantCondition"})", R"({"type": "PopPersistantCondition", "colour": 1})",
       R"(j.json: missionComponents[7]: a PopPersistantCondition has no field "colour")"},
      {R"("Tool": "MED_KIT")", R"("Tool": "HAMMER")",
       R"(j.json: missionComponents[1].Tool: unknown tool "HAMMER")"},
      {R"("Tool": "MED_KIT")", R"("Tool": "STRETCHER")",
       "j.json: missionComponents[1].Tool: a patient is treated with the med kit, defibrillator, syringe or "
       "oxygen"},
      {R"("duration": 150)", R"("duration": 0)",
       "j.json: missionComponents[0].duration: must be between 1 and 3600"},
      {R"("missionType": "ACCIDENT_INJURED")", R"("missionType": "FLOOD")",
       R"(j.json: missionComponents[0].missionType: unknown mission type "FLOOD")"},
      {R"({"type": "HealPerson", "injuredInfoReference": "Patient"})",
       R"({"type": "HealPerson", "injuredInfoReference": "Patiant"})",
       R"(j.json: missionComponents[6].injuredInfoReference: the job names no step "Patiant")"},
      {R"({"name": "Patient", "index": 1})", R"({"name": "Patient", "index": 2})",
       R"(j.json: missionComponents[5].injuredInfoReference: "Patient" names a step that is not an InjuredInfo)"},
      {R"({"name": "Patient", "index": 1})", R"({"name": "Patient", "index": 40})",
       "j.json: missionComponents[0].componentReferences[0].index: the job has no step 40"},
      {R"({"name": "StretcherObstacles", "index": 3})", R"({"name": "Obstacles", "index": 3})",
       R"(j.json: missionComponents[3]: the rear-door step finds obstacles only under the name "StretcherObstacles")"},
      {R"("addPersistantProximityCondition": true)", R"("addPersistantProximityCondition": false)",
       "j.json: missionComponents[7]: no earlier step left a condition to drop"},
      {R"("Human": "site/accident/0/patient/0")", R"("Human": "site/accident/9/patient/0")",
       R"(j.json: missionComponents[1].Human: no LoadMission of the job sets up a patient at "site/accident/9/patient/0")"},
      {R"("peopleToSave": 1)", R"("peopleToSave": 2)",
       "j.json: missionComponents[0].peopleToSave: 2 to save, but the job has 1 hospital runs"},
      {R"("setDestination": "site/accident/0")", R"("setDestination": "")",
       "j.json: missionComponents[4].setDestination: a place name must not be empty"},
      {R"("description": "[FF3333]Car crash[-] on Raffles Road!\n[c][333333]One driver hurt.")",
       R"("description": "")", "j.json: description: a job needs a call text"},
      {R"({"type": "MissionInfo",)", R"({"type": "NoType"}, {"type": "MissionInfo",)",
       "j.json: missionComponents[0]: a job starts with its MissionInfo, which the later steps read"},
      {R"({"type": "HospitalDestination"})", R"({"type": "HospitalDestination"}, {"type": "ExitInterior"})",
       "j.json: missionComponents[11]: the player is in no interior to leave"},
      {R"("missionComponents": [)", R"("missionComponents": ()", "j.json: byte "},
  };
  for (const FaultCase& c : cases) {
    const AmbulanceMissionLoad load = ParseAmbulanceMission(Replaced(kAccident, c.from, c.to), "j.json", "j");
    EXPECT_FALSE(load.Ok()) << c.to;
    EXPECT_EQ(load.Mission, nullptr) << c.to;
    // rfind with position 0 can match only at the start, so this is a prefix test: the message
    // must open with the file name and the place.
    EXPECT_EQ(load.Error.rfind(c.error, 0), 0u) << load.Error;
  }
}

// Gives each test an empty directory to fill with a map's files, since LoadMapJobs reads from
// disk.
class MapJobs : public ::testing::Test {
 protected:
  // The running test's name is part of the path, so the tests of this fixture do not share files.
  // It can be read here because gtest sets the current test before it builds the fixture.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("sv-jobs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  // Runs after a failed ASSERT too, so the directory does not stay behind.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it. Opening it also empties an existing file, which lets a loop write
  // sets.json again and again.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
};

// Sets up one good job and two broken ones: crash-b parses as JSON but names an unknown tool,
// while crash-c is not complete JSON. The first set loses one job and stays; the second loses its
// only job and must vanish from the result.
TEST_F(MapJobs, ABrokenJobIsLeftOutWithItsErrorAndTheOtherJobsPlay) {
  Write("sets.json", R"({"version": 1, "map": "Wrenfield", "sets": [
    {"name": "accidents", "jobs": ["crash-a", "crash-b"]}, {"name": "broken", "jobs": ["crash-c"]}]})");
  Write("crash-a.json", kAccident);
  Write("crash-b.json", Replaced(kAccident, R"("Tool": "MED_KIT")", R"("Tool": "HAMMER")"));
  Write("crash-c.json", "{");
  // Must exist before the load, because the error lines are written to the log during it.
  LogCapture log;
  const MapJobsLoad load = LoadMapJobs(dir);
  EXPECT_EQ(load.MapName, "Wrenfield");
  ASSERT_EQ(load.Sets.size(), 1u);
  EXPECT_EQ(load.Sets[0].Name, "accidents");
  ASSERT_EQ(load.Sets[0].Jobs.size(), 1u);
  // All the good job's content comes from kAccident, so its name can only stem from the file name
  // listed in the set.
  EXPECT_EQ(load.Sets[0].Jobs[0]->name, "crash-a");
  // One error for each broken job, in the order in which the sets list them.
  ASSERT_EQ(load.Errors.size(), 2u);
  EXPECT_NE(load.Errors[0].find("crash-b.json: missionComponents[1].Tool: unknown tool \"HAMMER\""),
            std::string::npos);
  EXPECT_NE(load.Errors[1].find("crash-c.json: byte "), std::string::npos);
  // The error is also logged, and just once.
  EXPECT_EQ(log.Count("crash-b.json"), 1);
}

// A fault anywhere in the sets file discards all of its sets, even the valid ones: in the
// duplicate cases the first set is fine, yet none is returned. The index in the message is that of
// the second mention, such as sets[1]. A job name becomes a file name, and "../escape" would lead
// out of the directory.
TEST_F(MapJobs, TheSetsFileIsCheckedWhole) {
  const FaultCase cases[] = {
      {"", R"({"version": 1, "map": "W", "sets": [{"name": "a", "jobs": ["../escape"]}]})",
       "sets[0].jobs[0]: a job name is letters, digits, '-' and '_'"},
      {"",
       R"({"version": 1, "map": "W", "sets": [{"name": "a", "jobs": ["x"]}, {"name": "a", "jobs": ["y"]}]})",
       R"(sets[1].name: the set "a" is listed twice)"},
      {"",
       R"({"version": 1, "map": "W", "sets": [{"name": "a", "jobs": ["x"]}, {"name": "b", "jobs": ["x"]}]})",
       R"(sets[1].jobs[0]: the job "x" is in two sets)"},
      {"", R"({"version": 1, "map": "W", "sets": []})", "sets: "},
  };
  for (const FaultCase& c : cases) {
    Write("sets.json", c.to);
    const MapJobsLoad load = LoadMapJobs(dir);
    EXPECT_TRUE(load.Sets.empty()) << c.to;
    // None of the listed job files exist in this test, so a single error also shows that no
    // missing job is reported on top of the fault.
    ASSERT_EQ(load.Errors.size(), 1u) << c.to;
    // Searches inside the message instead of at its start, so a directory path may stand before
    // the file name.
    EXPECT_NE(load.Errors[0].find(std::string("sets.json: ") + c.error), std::string::npos) << load.Errors[0];
  }
  // The last case has left its sets.json behind; it has to go before the missing-file error can be
  // tested.
  std::filesystem::remove(dir / "sets.json");
  const MapJobsLoad none = LoadMapJobs(dir);
  ASSERT_EQ(none.Errors.size(), 1u);
  EXPECT_NE(none.Errors[0].find("sets.json: the file cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace sv::test
