#pragma once
// Hooks the current input device into the frame: one BeginFrame per frame, before anything reads it.

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace sv {

class InputPollSystem final : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

}  // namespace sv
