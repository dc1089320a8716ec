/*
 * Copies, looks up and replaces the steps of a job while keeping missionInfo, a plain pointer into
 * the step list, in line with them.
 */
#include "missions/AmbulanceMission.h"

#include "missions/MissionInfo.h"

namespace sv {

AmbulanceMission::AmbulanceMission(const AmbulanceMission& other)
    : name(other.name),
      description(other.description),
      promptAudioClip(other.promptAudioClip),
      promptAudioSeed(other.promptAudioSeed),
      mutations(other.mutations) {
  missionComponents.reserve(other.missionComponents.size());
  for (size_t i = 0; i < other.missionComponents.size(); ++i) {
    const MissionComponent* c = other.missionComponents[i].get();
    // Null entries are copied as null, so the indices used by name references and jumps still fit
    // the copy.
    missionComponents.push_back(c ? MissionComponent::Copy(*c) : nullptr);
    // The copy's info is its own component at the same place in the list.
    if (c && c == other.missionInfo) missionInfo = static_cast<MissionInfo*>(missionComponents.back().get());
  }
}

AmbulanceMission& AmbulanceMission::operator=(const AmbulanceMission& other) {
  // The copy is completed before it is moved in, so an exception while copying leaves this job as
  // it was.
  if (this != &other) *this = AmbulanceMission(other);
  return *this;
}

MissionComponent* AmbulanceMission::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return missionComponents[static_cast<size_t>(index)].get();
}

void AmbulanceMission::CheckTypes() {
  for (std::unique_ptr<MissionComponent>& c : missionComponents) {
    if (!c || !c->TypeChanged()) continue;
    // Cleared before the assignment below destroys the old component, which would leave the
    // pointer dangling. The replacement is made from the type alone, so the old field values are
    // not carried over.
    if (c.get() == missionInfo) missionInfo = nullptr;
    c = MissionComponent::NewOfType(c->type);
  }
}

MissionComponent* AmbulanceMission::FindComponent(std::string_view wanted) const {
  if (!missionInfo) return nullptr;
  for (const ComponentReference& reference : missionInfo->componentReferences)
    if (reference.name == wanted) return Item(reference.index);
  return nullptr;
}

}  // namespace sv
