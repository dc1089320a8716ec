/*
 * Keeps the process-wide device as a plain pointer it does not own, with an empty device built on
 * first use.
 */
#include "platform/input/Input.h"

#include "platform/input/ScriptedInput.h"

namespace sv {
namespace {

InputDevice* installed = nullptr;

ScriptedInput& EmptyDevice() {
  static ScriptedInput empty;
  return empty;
}

}  // namespace

InputDevice& Input::Current() { return installed ? *installed : EmptyDevice(); }

void Input::SetCurrent(InputDevice* device) { installed = device; }

}  // namespace sv
