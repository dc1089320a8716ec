/*
 * Writes the current date and time to a label each frame, taking the time from LocalTime when that
 * is set and from the system clock otherwise.
 */
#include "screens/DisplayCameraTimeInfo.h"

#include <array>
#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace sv {

namespace {
std::tm WallClockNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // Fills the caller's own struct rather than the shared static one that localtime returns.
  localtime_r(&now, &local);
  return local;
}

std::string FormatPart(const char* pattern, const std::tm& local) {
  std::array<char, 64> buffer{};
  const size_t length = std::strftime(buffer.data(), buffer.size(), pattern, &local);
  // The count excludes the terminator and is 0 when the text does not fit, which gives an empty
  // string.
  return std::string(buffer.data(), length);
}
}  // namespace

std::string DisplayCameraTimeInfo::Format(const std::tm& local) {
  return FormatPart("%d/%m/%Y", local) + "\n" + FormatPart("%X", local);
}

void DisplayCameraTimeInfo::Awake() {
  if (!Label) Label = GetGameObject().GetComponent<UILabel>();
}

void DisplayCameraTimeInfo::Update() {
  UILabel* label = Label.Get();
  if (!label) return;
  label->SetText(Format(LocalTime ? LocalTime() : WallClockNow()));
}

}  // namespace sv
