#pragma once
// Keeps the running routines of a scene and resumes each one when its wait is over.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace sv {

class Behaviour;

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void Start(Behaviour& owner, std::string_view name, Routine routine);
  /// Stops the owner's routines named `name`; every one of them when `name` is null.
  void Stop(const Behaviour& owner, const std::string_view* name);
  bool IsRunning(const Behaviour& owner, std::string_view name) const;
  /// After Update: routines waiting for a later frame, for time or for a condition.
  void ResumeFrameWaits();
  /// After rendering: routines waiting for the end of the frame.
  void ResumeEndOfFrameWaits();
  size_t Count() const;
  void Clear();

 private:
  struct Entry {
    Behaviour* owner;
    std::string name;
    Routine::Handle top;
    bool running = false;
    bool stopped = false;
  };
  void Resume(size_t index, Routine::Handle leaf);
  void Compact();
  template <class Ready>
  void ResumeWhere(Ready ready);

  std::vector<Entry> entries;
  int depth = 0;
  bool needsCompact = false;
};

}  // namespace sv
