#pragma once
// Turns finger and mouse down/move/up reports into per-frame touches with small ids, deltas and phases.

#include <cstdint>
#include <vector>

#include "platform/input/Touch.h"

namespace sv {

class TouchTracker {
 public:
  /// Who reports a finger: a touch device and its finger number (the mouse has an id of its own).
  struct Source {
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const Source&) const = default;
  };

  /// Ends the previous frame: touches that ended are dropped, a touch lifted in the frame it went down
  /// now reads Ended, every other one reads Stationary with zero delta until it moves.
  void BeginFrame();

  /// A finger went down. A source that is still down is ended first (its lift was missed).
  void Down(Source source, Vector2 position);
  /// A finger moved; ignored for a source that is not down.
  void Move(Source source, Vector2 position);
  /// A finger went up. Lifted in the frame it went down, it still reads Began now and Ended next frame,
  /// so no tap is lost.
  void Up(Source source, Vector2 position);
  /// Lifts every finger (focus lost, device gone).
  void UpAll();

  bool IsDown(Source source) const { return FindLive(source) >= 0; }
  const std::vector<Touch>& Touches() const { return touches; }

 private:
  int FindLive(Source source) const;
  int LowestFreeFingerId() const;

  struct Extra {
    Source source;
    Vector2 frameStart;
    bool endPending = false;
  };
  // Parallel lists: touches is what readers see, extras holds the bookkeeping of the same index.
  std::vector<Touch> touches;
  std::vector<Extra> extras;
};

}  // namespace sv
