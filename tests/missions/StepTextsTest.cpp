// What the steps tell the player and the time they give: the drive-to-scene brief by kind of
// emergency, the heal prompt by tool, and the time limit scaled by distance and record.

#include <gtest/gtest.h>

#include "MissionTestScene.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/PersonDestinationComponent.h"

namespace sv::test {
namespace {

// One row of the table: a kind of emergency, its head count and the exact text expected, markup
// included.
struct BriefCase {
  MissionType type;
  int people;
  const char* brief;
};

// Compares whole strings, so a changed word, colour code or line break fails. ACCIDENT_INJURED and
// INDOORS appear with one and with two people because their wording follows the count: "a person
// who has" becomes "people who have". The last row casts a bare 9 in place of a named type and
// expects the general text.
TEST(StepTexts, TheDestinationBriefNamesTheEmergencyAndHowManyPeople) {
  const BriefCase cases[] = {
      {MissionType::ACCIDENT_INJURED, 1,
       "Urgent injured person in need of medical attention!\n[c][333333]Attend scene & transport to hospital "
       "immediately."},
      {MissionType::ACCIDENT_INJURED, 2,
       "Urgent injured people in need of medical attention!\n[c][333333]Attend scene & transport to hospital "
       "immediately."},
      {MissionType::SICK, 1,
       "Reports of person collapsed in the street!\n[c][333333]Critical condition urgent response required."},
      {MissionType::FIRE_INJURED, 3,
       "Active building fire needs medical response!\n[c][333333]Respond and attend to the victims on "
       "scene."},
      {MissionType::INDOORS, 1,
       "Reports of a person who has fallen in a building.\n[c][333333]Immediate medical attention needed."},
      {MissionType::INDOORS, 2,
       "Reports of people who have fallen in a building.\n[c][333333]Immediate medical attention needed."},
      {MissionType::CRIME_INJURED, 2,
       "Police require urgent medical at failed robbery.\n[c][333333]Attend the scene immediately."},
      {MissionType::INDOORSFIRE, 1,
       "Indoor medical needed after building fire!\n[c][333333]Need medical response ASAP."},
      {MissionType::DOUBLE, 2,
       "We've got reports of double injuries.\n[c][333333]Immediate medical response needed!"},
      {static_cast<MissionType>(9), 1, "Someone needs medical attention!\n[c][333333]Find them now!"},
  };
  for (const BriefCase& c : cases) {
    MissionInfo info;
    info.missionType = c.type;
    info.peopleToSave = c.people;
    EXPECT_EQ(info.GetDestinationBrief(), c.brief) << static_cast<int>(c.type) << " x" << c.people;
  }
}

// A null `prompt` means that no tool is asked for and the plain "stay in the zone" text is
// expected instead.
struct PromptCase {
  FPSToolType tool;
  bool healed;
  const char* prompt;
  bool noPulse;
};

// GetHealPrompt does more than return text: for an untreated defibrillator patient it also sets
// forceNoHeartBeat on the controller. The last row has the same tool with the patient already
// healed, and there neither the request nor the missing pulse may appear.
TEST(StepTexts, TheHealPromptAsksForTheToolAndTheDefibrillatorStopsThePulse) {
  const std::string stand = "Stand in the zone near the person in need.\n[c][333333]";
  const PromptCase cases[] = {
      {FPSToolType::MED_KIT, false, "Then grab the [FF0000]Med Kit[-] to recover them.", false},
      {FPSToolType::DEFIBRILLATOR, false, "No pulse! Revive them with your [FF0000]Defibrillator[-].", true},
      {FPSToolType::SYRINGE, false, "Allergic reaction! Use the epinephrine [FF0000]Syringe[-].", false},
      {FPSToolType::OXYGEN, false, "Trouble breathing! Use the [FF0000]Oxygen Mask[-].", false},
      {FPSToolType::NONE, false, "Heal the person!", false},
      {FPSToolType::DEFIBRILLATOR, true, nullptr, false},
  };
  for (const PromptCase& c : cases) {
    // A new scene for each row, since the flag set by the defibrillator row would otherwise still
    // be set when the next row is checked.
    MissionTestScene t;
    InjuredInfo injured;
    injured.Tool = c.tool;
    injured.alreadyHealed = c.healed;
    const std::string expected = c.prompt ? stand + c.prompt : "Stay in the zone near the person in need!";
    // This call has to come before the flag is checked, because the flag is set while the prompt
    // is being made.
    EXPECT_EQ(injured.GetHealPrompt(), expected);
    EXPECT_EQ(t.controller->forceNoHeartBeat, c.noPulse) << expected;
  }
}

// Entering the zone moves the job on, and the prompt is written once more on that frame: it stays up
// while the treatment runs, and so does the missing pulse until the patient is loaded.
TEST(StepTexts, ThePersonStepShowsTheHealPromptUntilTheTreatmentAndThePatientKeepsNoPulse) {
  MissionTestScene t;
  MissionTrigger* zone = t.Zone("Patient zone");
  // The job's components by index: 0 the MissionInfo, 1 the InjuredInfo named "Patient", 2 the
  // person step and 3 the walk to "Next". The person step finds its patient by that name, so
  // injuredInfoReference must match it exactly.
  JobBuilder job("defib");
  job.Add<InjuredInfo>().Tool = FPSToolType::DEFIBRILLATOR;
  job.Name("Patient", 1);
  auto& person = job.Add<PersonDestinationComponent>();
  person.setDestination.Target = zone;
  person.injuredInfoReference = "Patient";
  job.Walk(t.Zone("Next"));
  t.manager->preparedMission = job.Build();
  t.manager->StartMission();

  EXPECT_EQ(t.briefLabel->Text(),
            "Stand in the zone near the person in need.\n[c][333333]No pulse! Revive them with your "
            "[FF0000]Defibrillator[-].");
  EXPECT_TRUE(t.controller->forceNoHeartBeat);
  // Copied before the step changes, to compare with the label afterwards.
  const std::string prompt = t.briefLabel->Text();
  zone->triggered = true;
  t.Frames(1);
  // Index 3 shows that the job has really moved on to the walk, so the unchanged label and flag
  // below are not just those of a step still waiting.
  EXPECT_EQ(t.manager->activeComponentIndex, 3);
  EXPECT_EQ(t.briefLabel->Text(), prompt);
  EXPECT_TRUE(t.controller->forceNoHeartBeat);
}

// `factor` is what the authored duration is multiplied by, not a time in seconds.
struct DurationCase {
  float distance;
  bool previousCompleted;
  int inRow;
  float factor;
};

// The rows fit three factors multiplied together. Distance gives 1 up to 300 m, rising evenly to
// 1.5 at 800 m and no further: 550 m gives 1.25. A failure before gives 1.5, so 800 m makes 1.5 x
// 1.5 = 2.25. After a success each job in a row takes off 0.1, down to 0.5 at five: two in a row
// give 0.8, and 800 m with five gives 1.5 x 0.5 = 0.75. After a failure the streak is ignored, as
// the 2000 m row with three in a row shows.
TEST(StepTexts, TheTimeLimitGrowsWithDistanceAndShrinksWithAStreak) {
  const DurationCase cases[] = {
      {300.0f, true, 0, 1.0f},  // near, after a success without a streak: as authored
      {100.0f, true, 0, 1.0f},    {550.0f, true, 0, 1.25f},  // half way to far
      {800.0f, false, 0, 2.25f},                             // far, after a failure or as a new player
      {2000.0f, false, 3, 2.25f}, {300.0f, true, 5, 0.5f},   // a streak of five halves it
      {300.0f, true, 9, 0.5f},    {300.0f, true, 2, 0.8f},  {800.0f, true, 5, 0.75f},
  };
  for (const DurationCase& c : cases)
    EXPECT_FLOAT_EQ(
        AmbulanceDestinationComponent::ScaledDuration(150.0f, c.distance, c.previousCompleted, c.inRow),
        150.0f * c.factor)
        << c.distance << " m, " << c.inRow << " in a row, previous " << c.previousCompleted;
}

// Covers the way from the mission's type to the screen: the step takes the text from the
// MissionInfo, and the manager's brief and the label must agree.
TEST(StepTexts, TheDriveToTheSceneWritesTheBriefOfTheEmergency) {
  MissionTestScene t;
  JobBuilder job("sick", 150.0f, 1);
  auto& drive = job.Add<AmbulanceDestinationComponent>();
  drive.setDestination.Target = t.Zone("Scene", {0.0f, 0.0f, 400.0f});
  auto built = job.Build();
  // Slot 0 of a built job holds its MissionInfo. The type is set before StartMission because the
  // brief is already written when that call returns; no frame runs in between.
  static_cast<MissionInfo&>(*(*built)[0]).missionType = MissionType::SICK;
  t.manager->preparedMission = built;
  t.manager->StartMission();
  EXPECT_EQ(
      t.manager->MissionBrief(),
      "Reports of person collapsed in the street!\n[c][333333]Critical condition urgent response required.");
  EXPECT_EQ(t.briefLabel->Text(), t.manager->MissionBrief());
  EXPECT_TRUE(MissionTestScene::MarkerShown(drive.setDestination.Get()));
}

}  // namespace
}  // namespace sv::test
