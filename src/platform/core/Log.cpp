/*
 * Writes each line to stderr, if enabled, and copies it into every registered LogCapture. A
 * capture registers its own address when built and removes it when destroyed. One mutex guards the
 * list, the stderr switch and the captures' entries.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sv {
namespace {
// The game runs on one thread, but the preferences writer and the audio device may log from theirs.
std::mutex logMutex;
// Not owned; guarded by logMutex.
std::vector<LogCapture*> captures;
bool stderrEnabled = true;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(logMutex);
  if (stderrEnabled) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  for (LogCapture* capture : captures) capture->entries.push_back({level, std::string(message)});
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(logMutex);
  stderrEnabled = enabled;
}

LogCapture::LogCapture() {
  std::lock_guard lock(logMutex);
  captures.push_back(this);
}

// Taking the lock waits out a Write in progress, so no line reaches entries once they are being
// freed.
LogCapture::~LogCapture() {
  std::lock_guard lock(logMutex);
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(logMutex);
  return entries;
}

void LogCapture::Clear() {
  std::lock_guard lock(logMutex);
  entries.clear();
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(logMutex);
  // Counts lines, not occurrences; an empty text matches every line.
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

}  // namespace sv
