/*
 * Each started coroutine gets one entry, and each pass resumes the innermost child it is waiting
 * in once that child's wait is over. A resumed routine may start or stop others while the
 * scheduler is still walking its list. Depth therefore counts the nested resumes and passes, and
 * ended entries are only marked until it falls back to zero. Until then indices into the list stay
 * valid, although references to its elements may not.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sv {
namespace {
// Walks down the chain of routines waiting for a child. If A waits for B and B waits for C, C is
// the one to resume, while the entry still owns A.
Routine::Handle Leaf(Routine::Handle h) {
  while (h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Behaviour& owner, std::string_view name, Routine routine) {
  if (!routine.Valid()) return;
  entries.push_back({&owner, std::string(name), routine.Release()});
  // The routine runs at once, inside this call, up to its first suspension. It is named by index
  // because a nested Start can reallocate the vector.
  Resume(entries.size() - 1, entries.back().top);
}

void RoutineScheduler::Resume(size_t index, Routine::Handle leaf) {
  auto& p = leaf.promise();
  p.wait = WaitKind::None;
  p.condition = nullptr;
  entries[index].running = true;
  ++depth;
  leaf.resume();
  --depth;
  Entry& e = entries[index];  // the routine may have started others and moved the vector
  e.running = false;
  // Stop only flags a routine that is running, since destroying a coroutine that is not suspended
  // is undefined behaviour. Its frame is destroyed here, once resume has returned.
  if (e.top.done() || e.stopped) {
    e.top.destroy();
    e.top = {};
    e.stopped = true;
    needsCompact = true;
  }
  if (depth == 0 && needsCompact) Compact();
}

void RoutineScheduler::Stop(const Behaviour& owner, const std::string_view* name) {
  for (Entry& e : entries) {
    if (e.owner != &owner || e.stopped || (name && e.name != *name)) continue;
    e.stopped = true;
    needsCompact = true;
    // A null handle marks the frame as already destroyed, which Clear relies on to avoid
    // destroying it twice.
    if (!e.running) {
      e.top.destroy();
      e.top = {};
    }
  }
  if (depth == 0 && needsCompact) Compact();
}

bool RoutineScheduler::IsRunning(const Behaviour& owner, std::string_view name) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const Entry& e) { return e.owner == &owner && !e.stopped && e.name == name; });
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
  ++depth;
  const size_t count = entries.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    // A running entry can be met here when a routine triggers a pass itself; resuming it again
    // before it suspends would be undefined.
    if (entries[i].stopped || entries[i].running) continue;
    if (entries[i].owner->IsDestroyed()) continue;
    Routine::Handle leaf = Leaf(entries[i].top);
    if (ready(leaf.promise())) Resume(i, leaf);
  }
  --depth;
  if (depth == 0 && needsCompact) Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
  const int64_t frame = Time::FrameCount();
  const double gameTime = Time::GameTime();
  const double realTime = Time::RealtimeSinceStartup();
  ResumeWhere([&](const Routine::promise_type& p) {
    if (p.frame >= frame) return false;  // every wait lasts at least until the next frame
    switch (p.wait) {
      case WaitKind::NextFrame: return true;
      case WaitKind::ScaledSeconds: return gameTime >= p.until;
      case WaitKind::RealSeconds: return realTime >= p.until;
      case WaitKind::Until: return !p.condition || p.condition();
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  ResumeWhere([](const Routine::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Compact() {
  // Only runs at depth zero, because erasing shifts the entries behind and would break the indices
  // held by Resume and ResumeWhere.
  std::erase_if(entries, [](const Entry& e) { return e.stopped && !e.running; });
  needsCompact = false;
}

void RoutineScheduler::Clear() {
  for (Entry& e : entries) {
    if (e.top) e.top.destroy();
  }
  entries.clear();
}

}  // namespace sv
