/*
 * Finds states and parameters by linear search, and compiles the authored graph into index tables
 * that lead from a clip's track to its target and from a state to its transitions.
 */
#include "platform/anim/AnimatorController.h"

#include <cassert>

namespace sv {

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < States.size(); ++i)
    if (States[i].Name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < Parameters.size(); ++i)
    if (Parameters[i].Name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::Compile() {
  Bindings.clear();
  FromAnyState.clear();
  for (AnimatorState& state : States) {
    assert(state.Clip && "every state plays a clip");
    state.TrackBindings.clear();
    state.Outgoing.clear();
    for (const AnimationTrack& track : state.Clip->Tracks) {
      int index = -1;
      for (size_t i = 0; i < Bindings.size(); ++i)
        if (Bindings[i].Target == track.Bone) index = static_cast<int>(i);
      if (index < 0) {
        index = static_cast<int>(Bindings.size());
        Bindings.push_back({track.Bone, 0u});
      }
      // Tracks of different clips on one bone share a binding: if one clip rotates "Head" and
      // another moves it, a single entry carries both channels.
      Bindings[static_cast<size_t>(index)].Channels |= track.Channels();
      // Pushed once per track, in track order, so this list stays parallel to the clip's Tracks.
      state.TrackBindings.push_back(index);
    }
  }
  for (size_t i = 0; i < Transitions.size(); ++i) {
    const int from = Transitions[i].From;
    if (from == AnyState) {
      FromAnyState.push_back(static_cast<int>(i));
    } else {
      States[static_cast<size_t>(from)].Outgoing.push_back(static_cast<int>(i));
    }
  }
}

}  // namespace sv
