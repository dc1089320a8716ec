#pragma once
// Plain log lines with a level. Lines go to stderr and to every live LogCapture.
// Messages the game quotes verbatim are written as they stand; engine-layer code
// starts its own lines with a short tag ("prefs: ...") so a reader knows who spoke.

#include <string>
#include <string_view>
#include <vector>

namespace sv {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }
/// Turns the stderr copy on or off (benchmarks and fuzzers mute it). Captures still see every line.
void SetStderrEnabled(bool enabled);
}  // namespace Log

/// Collects every line written while it lives; main-thread use, for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// A copy: lines may arrive from the preferences writer's thread meanwhile.
  std::vector<LogEntry> Entries() const;
  /// Number of lines whose message contains `text`.
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear();

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogEntry> entries;
};

}  // namespace sv
