// The component class tree: which class runs its own version of which operation, the kinds made by
// NewOfType with their defaults, copies that keep their class, and the base start.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <typeinfo>

#include "MissionTestScene.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/ExitInteriorComponent.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionNames.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/StretcherObstacles.h"

namespace sv::test {
namespace {

// Pins down the behaviour of the mission component classes, partly at compile time and partly at
// run time. Member pointer types reveal which class declares an operation, and Overrides turns the
// answers into a short string that a table can compare. The later tests go through the
// MissionComponent factory: they make a kind, check its dynamic class and tags, copy it, change
// its tag, and finally start it inside a job. A deliberate change to an override, a kind's class
// or a checked default has to be made in these expectations too.
template <class P>
struct ClassOf;
// Matches a pointer to a non-const member function and yields the class named in its type. A const
// or noexcept operation fits no specialization, so asking for its type stops the build instead of
// counting as not owned.
template <class C, class R, class... A>
struct ClassOf<R (C::*)(A...)> {
  using type = C;
};

// The class declares its own version of `method` (an inherited one names its base's class).
#define SV_OWNS(T, method)                                                    \
  [] {                                                                        \
    if constexpr (requires { &T::method; })                                   \
      return std::is_same_v<typename ClassOf<decltype(&T::method)>::type, T>; \
    else                                                                      \
      return false;                                                           \
  }()

// Works on member pointer types alone, so no object of T is made. An operation that T lacks,
// overloads or hides from outside fails the requires test in SV_OWNS and simply leaves its code
// out of the result.
template <class T>
std::string Overrides() {
  std::string s;
  // Puts a space before a code unless it is the first: owning start, update and close builds "S",
  // then "S U", then "S U C".
  auto add = [&](bool own, const char* letter) {
    if (own) s += s.empty() ? letter : std::string(" ") + letter;
  };
  // The order of these calls fixes the order in the result, so an expected string must list its
  // codes as S U C E K Cd M En, leaving out those not owned.
  add(SV_OWNS(T, StartComponent), "S");
  add(SV_OWNS(T, UpdateComponent), "U");
  add(SV_OWNS(T, CloseComponent), "C");
  add(SV_OWNS(T, EmergencyCloseComponent), "E");
  add(SV_OWNS(T, CleanUp), "K");
  add(SV_OWNS(T, Condition), "Cd");
  add(SV_OWNS(T, ConditionMet), "M");
  add(SV_OWNS(T, Entered), "En");
  return s;
}

struct OverrideCase {
  const char* cls;
  // Computed by Overrides for the class; `cls` serves just as the label of a failure.
  std::string owns;
  std::string expected;
};

// HealPerson and the stretcher steps hold their data here; their operations come with the treatment
// and transport steps, so they are not in this table yet.
TEST(ComponentTree, EachClassRunsItsOwnVersionOfTheOperationsOfTheDesign) {
  // Read "S U C K En" as own versions of StartComponent, UpdateComponent, CloseComponent, CleanUp
  // and Entered, with the other three inherited or absent.
  const OverrideCase cases[] = {
      {"PersistantConditionComponent", Overrides<PersistantConditionComponent>(), "S U C Cd M"},
      {"BaseAmbulanceDestinationComponent", Overrides<BaseAmbulanceDestinationComponent>(), "S U C E Cd M"},
      {"AmbulanceDestinationComponent", Overrides<AmbulanceDestinationComponent>(), "S"},
      {"BaseFPSDesinationComponent", Overrides<BaseFPSDesinationComponent>(), "S U C K En"},
      {"FPSDestinationComponent", Overrides<FPSDestinationComponent>(), "S C"},
      {"PersonDestinationComponent", Overrides<PersonDestinationComponent>(), "S U C"},
      {"EnterInteriorComponent", Overrides<EnterInteriorComponent>(), "S C K En"},
      // Also done when the building's own doorway took the player out.
      {"ExitInteriorComponent", Overrides<ExitInteriorComponent>(), "S U C"},
      {"MissionInfo", Overrides<MissionInfo>(), "S"},
      {"InjuredInfo", Overrides<InjuredInfo>(), "S"},
      {"PopPersistantCondition", Overrides<PopPersistantCondition>(), "S"},
      {"LoadMission", Overrides<LoadMission>(), "S K"},
      {"AmbulanceDestructableComponent", Overrides<AmbulanceDestructableComponent>(), "S C K"},
      {"PlayerDestructableComponent", Overrides<PlayerDestructableComponent>(), "S C E K"},
  };
  for (const OverrideCase& c : cases) EXPECT_EQ(c.owns, c.expected) << c.cls;
}

struct KindCase {
  MissionComponent::ComponentType type;
  // A reference is enough, as the type_info that typeid yields lives until the program ends.
  const std::type_info& cls;
};

TEST(ComponentTree, NewOfTypeMakesTheClassOfEachKindWithBothTagsSet) {
  using T = MissionComponent::ComponentType;
  // The last two rows are raw numbers, not named kinds. They must still give a plain
  // MissionComponent, as NoType does, and keep the requested number as their type.
  const KindCase cases[] = {
      {T::NoType, typeid(MissionComponent)},
      {T::AmbulanceDestination, typeid(AmbulanceDestinationComponent)},
      {T::FPSDesination, typeid(FPSDestinationComponent)},
      {T::InjuredInfo, typeid(InjuredInfo)},
      {T::HealPerson, typeid(HealPerson)},
      {T::MissionInfo, typeid(MissionInfo)},
      {T::PersonDestination, typeid(PersonDestinationComponent)},
      {T::LoadOntoStretcher, typeid(LoadOntoStretcher)},
      {T::PopPersistantCondition, typeid(PopPersistantCondition)},
      {T::BackdoorDestination, typeid(BackdoorDestination)},
      {T::HospitalDestination, typeid(HospitalDestination)},
      {T::LoadMission, typeid(LoadMission)},
      {T::StretcherObstacles, typeid(StretcherObstacles)},
      {T::AmbulanceDestructable, typeid(AmbulanceDestructableComponent)},
      {T::EnterInterior, typeid(EnterInteriorComponent)},
      {T::ExitInterior, typeid(ExitInteriorComponent)},
      {T::PlayerDestructable, typeid(PlayerDestructableComponent)},
      {static_cast<T>(17), typeid(MissionComponent)},
      {static_cast<T>(-1), typeid(MissionComponent)},
  };
  for (const KindCase& c : cases) {
    const auto component = MissionComponent::NewOfType(c.type);
    // Also asked for 17 and -1, so the name lookup has to cope with numbers that have no row of
    // their own.
    const std::string label(ComponentTypeName(c.type));
    // Dereferencing makes typeid report the dynamic class; on the pointer itself it would name the
    // pointer type.
    EXPECT_EQ(typeid(*component), c.cls) << label;
    EXPECT_EQ(component->type, c.type) << label;
    // A fresh component must not look edited, or CheckTypes would remake it.
    EXPECT_FALSE(component->TypeChanged()) << label;
    // Copied through the base class, where a plain copy would slice the object down to
    // MissionComponent.
    const auto copy = MissionComponent::Copy(*component);
    EXPECT_EQ(typeid(*copy), c.cls) << label;
    EXPECT_EQ(copy->type, c.type) << label;
  }
}

TEST(ComponentTree, NewOfTypeKeepsTheAuthoredDefaults) {
  using T = MissionComponent::ComponentType;
  // The static_casts below are unchecked and rely on NewOfType returning the right class, which
  // the test above establishes.
  auto info = MissionComponent::NewOfType(T::MissionInfo);
  EXPECT_EQ(static_cast<MissionInfo&>(*info).duration, 150.0f);
  EXPECT_EQ(static_cast<MissionInfo&>(*info).peopleToSave, 1);
  auto ram = MissionComponent::NewOfType(T::AmbulanceDestructable);
  EXPECT_EQ(
      static_cast<AmbulanceDestructableComponent&>(*ram).missionBrief,
      "Reports of a person trapped under a car!\n[c][333333]This is an emergency! Ram it to free them!");
  auto breakFree = MissionComponent::NewOfType(T::PlayerDestructable);
  EXPECT_EQ(static_cast<PlayerDestructableComponent&>(*breakFree).missionBrief,
            "Reports of a trapped person!\n[c][333333]Free them and deliver medical treatment!");
}

TEST(ComponentTree, CheckTypesRemakesOnlyTheComponentsWhoseKindWasChanged) {
  AmbulanceMission job;
  job.missionComponents.push_back(MissionComponent::NewOfType(MissionComponent::ComponentType::InjuredInfo));
  job.missionComponents.push_back(MissionComponent::NewOfType(MissionComponent::ComponentType::LoadMission));
  // Remembered as an address: finding the same one after CheckTypes proves the object was left in
  // place, not replaced by an equal one.
  MissionComponent* kept = job[0];
  // Changes the tag alone. The object is still a LoadMission until CheckTypes replaces it with the
  // class that the tag now names.
  job[1]->type = MissionComponent::ComponentType::PopPersistantCondition;
  ASSERT_TRUE(job[1]->TypeChanged());

  job.CheckTypes();
  EXPECT_EQ(job[0], kept);
  // job[1] is read afresh here, since a pointer taken before CheckTypes would refer to the
  // replaced object.
  EXPECT_EQ(typeid(*job[1]), typeid(PopPersistantCondition));
  EXPECT_FALSE(job[1]->TypeChanged());
}

// Every kind's start stores the driver on the step and as the game's active driver.
TEST(ComponentTree, EveryKindsStartStoresTheManagerOnTheStepAndAsTheActiveOne) {
  MissionTestScene t;
  for (int value = 0; value < MissionComponent::ComponentTypeCount; ++value) {
    const auto type = static_cast<MissionComponent::ComponentType>(value);
    JobBuilder job("one");
    job.Add<InjuredInfo>();  // so a step that looks up a patient by name finds one
    job.Name("Patient", 1);
    // Relies on Build() giving the same mission on each call: the component pushed here has to be
    // in the job prepared on the next line.
    job.Build()->missionComponents.push_back(MissionComponent::NewOfType(type));
    t.manager->preparedMission = job.Build();
    // Cleared in each round; otherwise the manager left by the previous kind would satisfy the
    // check below even if this start stored nothing.
    MissionComponent::SetActiveMissionManager(nullptr);

    t.manager->StartMission();
    // The InjuredInfo named "Patient" is index 1, so the component pushed after it is index 2.
    const MissionComponent* step = t.manager->activeMission->Item(2);
    EXPECT_EQ(step->missionManager.Get(), t.manager) << ComponentTypeName(type);
    EXPECT_EQ(MissionComponent::ActiveMissionManager(), t.manager) << ComponentTypeName(type);
    // Ends the job so that the next kind starts from a manager with no job running.
    t.manager->Lose();
  }
}

}  // namespace
}  // namespace sv::test
