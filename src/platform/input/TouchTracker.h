#pragma once
// Turns finger and mouse down/move/up reports into per-frame touches with small ids, deltas and phases.
// Every press is seen: a finger lifted in the frame it went down still reads Began, and a finger that goes
// down again before its last touch has left the list waits for the frame after, so the mouse (one source)
// taps as finger 0 every time and a quick double click is two clicks, not two fingers.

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

  /// Taps of one source that may wait at once; further presses of it are dropped until it catches up.
  static constexpr int kMaxWaitingTaps = 4;

  /// A finger went down. A source that is still down is ended first (its lift was missed). A source
  /// whose touch ended in this frame, or is still listed, goes down again in a later frame; its moves
  /// and lift wait behind the press.
  void Down(Source source, Vector2 position);
  /// A finger moved; ignored for a source that is not down.
  void Move(Source source, Vector2 position);
  /// A finger went up. Lifted in the frame it went down, it still reads Began now and Ended next frame,
  /// so no tap is lost.
  void Up(Source source, Vector2 position);
  /// Lifts every finger and forgets what waits (focus lost, device gone).
  void UpAll();

  bool IsDown(Source source) const { return FindLive(source) >= 0; }
  const std::vector<Touch>& Touches() const { return touches; }

 private:
  enum class Kind { Down, Move, Up };
  struct Waiting {
    Source source;
    Kind kind;
    Vector2 position;
  };

  void Report(Source source, Kind kind, Vector2 position);
  void Apply(Source source, Kind kind, Vector2 position);
  bool HasWaiting(Source source) const;
  /// Puts a report behind its source's earlier ones, merging moves and dropping what adds nothing.
  void Queue(Source source, Kind kind, Vector2 position);
  int FindLive(Source source) const;
  bool IsListed(Source source) const;
  int LowestFreeFingerId() const;

  struct Extra {
    Source source;
    Vector2 frameStart;
    bool endPending = false;
  };
  // Parallel lists: touches is what readers see, extras holds the bookkeeping of the same index.
  std::vector<Touch> touches;
  std::vector<Extra> extras;
  // Reports that wait for a later frame, oldest first.
  std::vector<Waiting> waiting;
};

}  // namespace sv
