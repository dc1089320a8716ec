/*
 * Reads one job-file entry into a mission component and writes a component back as an entry. On
 * the way in, the type name picks the kind, FieldsOf gives the keys that kind may carry, NewOfType
 * makes the object with its defaults, and ReadFields fills it through a cast to its class. On the
 * way out, WriteFields makes the matching cast and leaves out most optional values that reading
 * would restore by itself. The field names are spelled in FieldsOf, ReadFields and WriteFields
 * alike, so a new or renamed field has to change in all three. No state is kept between calls.
 */
#include "missions/MissionComponentFields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/BackdoorDestination.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/HealPerson.h"
#include "missions/HospitalDestination.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/LoadOntoStretcher.h"
#include "missions/MissionInfo.h"
#include "missions/MissionNames.h"
#include "missions/PersonDestinationComponent.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/StretcherObstacles.h"
#include "platform/content/ContentNode.h"
#include "platform/content/ContentValue.h"

namespace sv {

namespace {

using Type = MissionComponent::ComponentType;

// Longest time limit a job may ask for, in seconds: one hour.
constexpr float kMaxDuration = 3600.0f;
// Bounds three things together: the patients a setup may list, their personIndex (0 to 7) and the
// peopleToSave of a job (1 to 8).
constexpr int kMaxPeople = 8;

// The authored fields of each kind, "type" aside.
std::vector<std::string_view> FieldsOf(Type type) {
  // ReadMissionComponent refuses a key that is not listed here, so a field that ReadFields knows
  // but this switch lacks can never be used in a job file. The views point at string literals, so
  // they stay valid after the return.
  switch (type) {
    case Type::AmbulanceDestination: return {"persistantCondition", "setDestination"};
    case Type::HospitalDestination: return {"persistantCondition"};
    case Type::FPSDesination: return {"setDestination", "addPersistantCondition"};
    case Type::PersonDestination:
      // Holds both of FPSDesination's fields as well, because the reader of this kind falls
      // through into that one.
      return {"setDestination", "addPersistantCondition", "injuredInfoReference",
              "addPersistantProximityCondition"};
    case Type::EnterInterior: return {"entranceTrigger", "interior"};
    case Type::BackdoorDestination:
    case Type::LoadOntoStretcher: return {"injuredInfoReference"};
    case Type::MissionInfo: return {"componentReferences", "missionType", "duration", "peopleToSave"};
    case Type::InjuredInfo: return {"Human", "Tool", "alreadyHealed"};
    case Type::HealPerson: return {"injuredInfoReference", "pointerName", "sound"};
    case Type::StretcherObstacles: return {"obstacles"};
    case Type::LoadMission: return {"missionObject"};
    case Type::AmbulanceDestructable:
    case Type::PlayerDestructable: return {"missionBrief", "destructable"};
    // Kinds without authored fields, such as ExitInterior and PopPersistantCondition, land here:
    // their entries may hold "type" and nothing else.
    default: return {};
  }
}

// Every place name read in this file comes through here, so an empty one is reported at its own
// spot in the job file instead of turning up later as a link to nowhere.
std::string Place(const ContentValue& v) {
  std::string name = v.String();
  if (name.empty()) v.Fail("a place name must not be empty");
  return name;
}

// Stores only the name. Nothing is looked up in the scene here, so a misspelled place passes this
// reader.
template <class T>
void ReadLink(const ContentValue& entry, std::string_view key, PlaceLink<T>& link) {
  link.Place = Place(entry[key]);
}

// Limit handed to each offset read in this file: spots, patients and stretcher obstacles.
constexpr float kMaxOffset = 100.0f;

// A bare place name, or {"place": ..., "offset": [x, y, z]}.
PlaceSpot ReadSpot(const ContentValue& v) {
  // The short form leaves the offset at its default, and Spots writes such a spot back as a bare
  // name again.
  if (v.IsString()) return {Place(v), {}};
  // ReadMissionComponent checks only the outermost keys of an entry, so each nested object has to
  // check its own.
  v.OnlyKeys({"place", "offset"});
  PlaceSpot spot{Place(v["place"]), {}};
  if (auto offset = v.Find("offset")) spot.offset = offset->Vec3(kMaxOffset);
  return spot;
}

// A missing list and an empty one both give no spots, which is why WriteSetup can drop empty
// lists. At most 64 items are accepted.
std::vector<PlaceSpot> ReadSpots(const ContentValue& object, std::string_view key) {
  std::vector<PlaceSpot> spots;
  if (auto list = object.Find(key))
    for (const ContentValue& item : list->Items(0, 64)) spots.push_back(ReadSpot(item));
  return spots;
}

// All four lists are optional, so an empty object is a valid setup with nothing in it.
MissionSetup ReadSetup(const ContentValue& v) {
  v.OnlyKeys({"patients", "fires", "wrecks", "breakables"});
  MissionSetup setup;
  if (auto patients = v.Find("patients")) {
    for (const ContentValue& p : patients->Items(0, kMaxPeople)) {
      p.OnlyKeys({"place", "offset", "personIndex", "look"});
      MissionSetup::Patient patient;
      patient.place = Place(p["place"]);
      if (auto offset = p.Find("offset")) patient.offset = offset->Vec3(kMaxOffset);
      // The arguments after the key are the default and the inclusive range: 0 when absent,
      // otherwise 0 to 7.
      patient.personIndex = p.Int("personIndex", 0, 0, kMaxPeople - 1);
      patient.look = p.String("look", "");
      setup.patients.push_back(std::move(patient));
    }
  }
  setup.fires = ReadSpots(v, "fires");
  setup.wrecks = ReadSpots(v, "wrecks");
  setup.breakables = ReadSpots(v, "breakables");
  return setup;
}

// Expects a freshly made MissionInfo: references are appended to its table, and its own duration
// and peopleToSave serve as the defaults, so an entry without them keeps 150 seconds and one
// person.
void ReadInfo(const ContentValue& v, MissionInfo& info) {
  if (auto references = v.Find("componentReferences")) {
    // The index is only held to the range 0 to 65536. Whether the job has a component at that
    // position is not checked here.
    for (const ContentValue& r : references->Items(0, 64)) {
      r.OnlyKeys({"name", "index"});
      info.componentReferences.push_back({r["name"].String(), r["index"].Int(0, 1 << 16)});
    }
  }
  // Kept as a value of its own so that Fail can point at this member and not at the whole entry.
  // The dereference below relies on Fail throwing.
  const ContentValue kind = v["missionType"];
  const auto type = MissionTypeNamed(kind.String());
  if (!type) kind.Fail("unknown mission type \"" + kind.String() + "\"");
  info.missionType = *type;
  info.duration = v.Float("duration", info.duration, 1.0f, kMaxDuration);
  info.peopleToSave = v.Int("peopleToSave", info.peopleToSave, 1, kMaxPeople);
}

// The tool is matched by the name that ToolTypeName writes, and an unknown one is an error, never
// a silent default.
void ReadInjured(const ContentValue& v, InjuredInfo& injured) {
  ReadLink(v, "Human", injured.Human);
  const ContentValue tool = v["Tool"];
  const auto type = ToolTypeNamed(tool.String());
  if (!type) tool.Fail("unknown tool \"" + tool.String() + "\"");
  injured.Tool = *type;
  injured.alreadyHealed = v.Bool("alreadyHealed", false);
}

// A missing pointerName or sound leaves what the HealPerson constructor set.
void ReadHeal(const ContentValue& v, HealPerson& heal) {
  heal.injuredInfoReference = v["injuredInfoReference"].String();
  heal.pointerName = v.String("pointerName", heal.pointerName);
  if (auto sound = v.Find("sound")) {
    const std::string name = sound->String();
    bool known = false;
    // Compares with the names SoundName gives, the same ones WriteFields stores, so a written
    // sound is found again. The comma keeps both assignments under the one condition.
    for (SoundManager::SoundList s : SoundManager::AllSounds())
      if (SoundManager::SoundName(s) == name) heal.sound = s, known = true;
    if (!known) sound->Fail("unknown sound \"" + name + "\"");
  }
}

// Size has no default and must lie between 0.1 and 100, while the offset may be left out.
void ReadObstacles(const ContentValue& v, StretcherObstacles& list) {
  for (const ContentValue& o : v["obstacles"].Items(0, 64)) {
    o.OnlyKeys({"obstacle", "offset", "size"});
    StretcherObstacles::Obstacle obstacle;
    ReadLink(o, "obstacle", obstacle.obstacle);
    if (auto offset = o.Find("offset")) obstacle.offset = offset->Vec3(kMaxOffset);
    obstacle.size = o["size"].Float(0.1f, 100.0f);
    list.obstacles.push_back(std::move(obstacle));
  }
}

// The casts hold because the component comes straight from NewOfType, which makes the class that
// c.type names. A component whose type was changed afterwards must not be passed in.
void ReadFields(const ContentValue& v, MissionComponent& c) {
  switch (c.type) {
    case Type::AmbulanceDestination:
      ReadLink(v, "setDestination", static_cast<AmbulanceDestinationComponent&>(c).setDestination);
      // The ambulance destination shares the persistent flag with the hospital destination, so it
      // reads its place first and carries on into that case. Both classes must keep
      // PersistantConditionComponent as a base for this to work.
      [[fallthrough]];
    case Type::HospitalDestination:
      static_cast<PersistantConditionComponent&>(c).persistantCondition =
          v.Bool("persistantCondition", false);
      break;
    case Type::PersonDestination: {
      auto& person = static_cast<PersonDestinationComponent&>(c);
      person.injuredInfoReference = v["injuredInfoReference"].String();
      person.addPersistantProximityCondition = v.Bool("addPersistantProximityCondition", false);
      // Goes on to read the two fields of the walking destination. This depends on
      // PersonDestinationComponent deriving from FPSDestinationComponent.
      [[fallthrough]];
    }
    case Type::FPSDesination: {
      auto& walk = static_cast<FPSDestinationComponent&>(c);
      ReadLink(v, "setDestination", walk.setDestination);
      walk.addPersistantCondition = v.Bool("addPersistantCondition", false);
      break;
    }
    case Type::EnterInterior: {
      auto& enter = static_cast<EnterInteriorComponent&>(c);
      ReadLink(v, "entranceTrigger", enter.entranceTrigger);
      ReadLink(v, "interior", enter.interior);
      break;
    }
    case Type::BackdoorDestination:
      static_cast<BackdoorDestination&>(c).injuredInfoReference = v["injuredInfoReference"].String();
      break;
    case Type::LoadOntoStretcher:
      static_cast<LoadOntoStretcher&>(c).injuredInfoReference = v["injuredInfoReference"].String();
      break;
    case Type::MissionInfo: ReadInfo(v, static_cast<MissionInfo&>(c)); break;
    case Type::InjuredInfo: ReadInjured(v, static_cast<InjuredInfo&>(c)); break;
    case Type::HealPerson: ReadHeal(v, static_cast<HealPerson&>(c)); break;
    case Type::StretcherObstacles: ReadObstacles(v, static_cast<StretcherObstacles&>(c)); break;
    // The setup is written inline as a nested object, not as a reference to another job.
    case Type::LoadMission: static_cast<LoadMission&>(c).setup = ReadSetup(v["missionObject"]); break;
    case Type::AmbulanceDestructable: {
      auto& ram = static_cast<AmbulanceDestructableComponent&>(c);
      // The brief already in the component is the fallback, so an entry without one keeps the text
      // that this kind is created with.
      ram.missionBrief = v.String("missionBrief", ram.missionBrief);
      ReadLink(v, "destructable", ram.destructable);
      break;
    }
    case Type::PlayerDestructable: {
      auto& breakFree = static_cast<PlayerDestructableComponent&>(c);
      breakFree.missionBrief = v.String("missionBrief", breakFree.missionBrief);
      ReadLink(v, "destructable", breakFree.destructable);
      break;
    }
    // Nothing is lost here: for these kinds FieldsOf is empty, so any extra key has already been
    // refused.
    default: break;
  }
}

// Decides whether an offset is worth writing. An offset of (0, 0.5, 0) gives 0.25 and is kept; a
// zero one is left out, since readers start from the default.
bool HasOffset(Vector3 offset) { return offset.SqrMagnitude() > 0.0f; }

// The order x, y, z must match what Vec3 reads back.
ContentNode Vec(Vector3 v) { return ContentNode::Array().Push(v.x).Push(v.y).Push(v.z); }

// The counterpart of ReadSpot: a bare name without an offset, an object with one.
ContentNode Spots(const std::vector<PlaceSpot>& spots) {
  ContentNode list = ContentNode::Array();
  for (const PlaceSpot& s : spots) {
    if (HasOffset(s.offset)) {
      list.Push(ContentNode::Object().Set("place", s.place).Set("offset", Vec(s.offset)));
    } else {
      list.Push(s.place);
    }
  }
  return list;
}

// Mirrors ReadSetup. Empty lists, zero offsets and empty looks are left out because reading
// restores them, while personIndex is written even when it is 0.
ContentNode WriteSetup(const MissionSetup& setup) {
  ContentNode node = ContentNode::Object();
  if (!setup.patients.empty()) {
    ContentNode patients = ContentNode::Array();
    for (const MissionSetup::Patient& p : setup.patients) {
      ContentNode patient = ContentNode::Object();
      patient.Set("place", p.place);
      if (HasOffset(p.offset)) patient.Set("offset", Vec(p.offset));
      patient.Set("personIndex", p.personIndex);
      if (!p.look.empty()) patient.Set("look", p.look);
      patients.Push(patient);
    }
    node.Set("patients", patients);
  }
  if (!setup.fires.empty()) node.Set("fires", Spots(setup.fires));
  if (!setup.wrecks.empty()) node.Set("wrecks", Spots(setup.wrecks));
  if (!setup.breakables.empty()) node.Set("breakables", Spots(setup.breakables));
  return node;
}

// For flags whose readers default to false: leaving a false one out reads back the same and keeps
// the job files short.
void SetTrue(ContentNode& node, std::string_view key, bool value) {
  if (value) node.Set(key, true);
}

// By the class the component is (its oldType): a kind changed since is the authoring tool's to settle
// with CheckTypes before writing.
void WriteFields(const MissionComponent& c, ContentNode& node) {
  // A component created as InjuredInfo and then retagged HealPerson is still an InjuredInfo
  // object, so a cast chosen by type would read members it does not have.
  switch (c.oldType) {
    case Type::AmbulanceDestination:
      node.Set("setDestination", static_cast<const AmbulanceDestinationComponent&>(c).setDestination.Place);
      [[fallthrough]];
    case Type::HospitalDestination:
      SetTrue(node, "persistantCondition",
              static_cast<const PersistantConditionComponent&>(c).persistantCondition);
      break;
    case Type::FPSDesination:
    // One case serves both kinds, since the person destination is a walking destination with two
    // more fields, added below.
    case Type::PersonDestination: {
      const auto& walk = static_cast<const FPSDestinationComponent&>(c);
      node.Set("setDestination", walk.setDestination.Place);
      SetTrue(node, "addPersistantCondition", walk.addPersistantCondition);
      if (c.oldType == Type::PersonDestination) {
        const auto& person = static_cast<const PersonDestinationComponent&>(c);
        node.Set("injuredInfoReference", person.injuredInfoReference);
        SetTrue(node, "addPersistantProximityCondition", person.addPersistantProximityCondition);
      }
      break;
    }
    case Type::EnterInterior: {
      const auto& enter = static_cast<const EnterInteriorComponent&>(c);
      node.Set("entranceTrigger", enter.entranceTrigger.Place).Set("interior", enter.interior.Place);
      break;
    }
    case Type::BackdoorDestination:
      node.Set("injuredInfoReference", static_cast<const BackdoorDestination&>(c).injuredInfoReference);
      break;
    case Type::LoadOntoStretcher:
      node.Set("injuredInfoReference", static_cast<const LoadOntoStretcher&>(c).injuredInfoReference);
      break;
    case Type::MissionInfo: {
      const auto& info = static_cast<const MissionInfo&>(c);
      // The table is written even when it is empty, unlike the lists of a setup.
      ContentNode references = ContentNode::Array();
      for (const ComponentReference& r : info.componentReferences)
        references.Push(ContentNode::Object().Set("name", r.name).Set("index", r.index));
      node.Set("componentReferences", references).Set("missionType", MissionTypeName(info.missionType));
      node.Set("duration", info.duration).Set("peopleToSave", info.peopleToSave);
      break;
    }
    case Type::InjuredInfo: {
      const auto& injured = static_cast<const InjuredInfo&>(c);
      node.Set("Human", injured.Human.Place).Set("Tool", ToolTypeName(injured.Tool));
      SetTrue(node, "alreadyHealed", injured.alreadyHealed);
      break;
    }
    case Type::HealPerson: {
      const auto& heal = static_cast<const HealPerson&>(c);
      node.Set("injuredInfoReference", heal.injuredInfoReference);
      if (!heal.pointerName.empty()) node.Set("pointerName", heal.pointerName);
      node.Set("sound", SoundManager::SoundName(heal.sound));
      break;
    }
    case Type::StretcherObstacles: {
      ContentNode list = ContentNode::Array();
      for (const StretcherObstacles::Obstacle& o : static_cast<const StretcherObstacles&>(c).obstacles) {
        ContentNode obstacle = ContentNode::Object();
        obstacle.Set("obstacle", o.obstacle.Place);
        if (HasOffset(o.offset)) obstacle.Set("offset", Vec(o.offset));
        list.Push(obstacle.Set("size", o.size));
      }
      node.Set("obstacles", list);
      break;
    }
    case Type::LoadMission:
      node.Set("missionObject", WriteSetup(static_cast<const LoadMission&>(c).setup));
      break;
    case Type::AmbulanceDestructable: {
      const auto& ram = static_cast<const AmbulanceDestructableComponent&>(c);
      node.Set("missionBrief", ram.missionBrief).Set("destructable", ram.destructable.Place);
      break;
    }
    case Type::PlayerDestructable: {
      const auto& breakFree = static_cast<const PlayerDestructableComponent&>(c);
      node.Set("missionBrief", breakFree.missionBrief).Set("destructable", breakFree.destructable.Place);
      break;
    }
    default: break;
  }
}

}  // namespace

// The tag and the keys are checked before anything is made, and a fault found while filling
// throws, so a caller gets a complete component or none.
std::unique_ptr<MissionComponent> ReadMissionComponent(const ContentValue& entry) {
  const ContentValue tag = entry["type"];
  const auto type = ComponentTypeNamed(tag.String());
  if (!type) tag.Fail("unknown component type \"" + tag.String() + "\"");
  const std::vector<std::string_view> fields = FieldsOf(*type);
  // Catches misspelled fields and fields of another kind: "interior" on an FPSDesination fails
  // here, where it would otherwise be ignored without a word.
  for (const std::string& key : entry.Keys())
    if (key != "type" && std::find(fields.begin(), fields.end(), key) == fields.end())
      entry.Fail("a " + tag.String() + " has no field \"" + key + "\"");
  // The defaults have to be in place before ReadFields runs, because several fields use the
  // current value as their fallback.
  std::unique_ptr<MissionComponent> component = MissionComponent::NewOfType(*type);
  ReadFields(entry, *component);
  return component;
}

// Tag and fields both follow oldType, so they always agree with each other. A component retagged
// since is written as the kind it was created as.
ContentNode WriteMissionComponent(const MissionComponent& component) {
  ContentNode node = ContentNode::Object();
  node.Set("type", ComponentTypeName(component.oldType));
  WriteFields(component, node);
  return node;
}

}  // namespace sv
