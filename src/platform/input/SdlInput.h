#pragma once
// The real input device on SDL2: keyboard, mouse (its left button is one finger), touch screens, game pads
// through SDL's game-controller mapping, and the accelerometer where the machine has one.
//
// Works with no window or display: it starts SDL's events, joystick, game-controller and sensor subsystems
// itself. Keyboard and mouse events arrive once the renderer opens a window. BeginFrame pumps SDL and takes
// the input events off its queue (keys, mouse, joysticks and pads, fingers, gestures, sensor updates),
// leaving the rest (quit, window, text input, ...) for the app. The app drains those after BeginFrame with
// SDL_PeepEvents, which does not pump; SDL_PollEvent pumps and would swallow input that arrived since.
//
// Game devices are reported in SDL's device order. SDL renames well-known pads ("PS3 Controller"), so when
// SDL knows a pad's family and the name does not say it, the family is appended in brackets:
// "(Xbox)", "(PlayStation)", "(PLAYSTATION(R)3)", "(Amazon)", "(NVIDIA)". A desktop keyboard counts as a
// game device named "Keyboard", listed after the pads, from its first key press in this run on.

#include <memory>

#include "platform/input/BufferedInput.h"

namespace sv {

class SdlInput : public BufferedInput {
 public:
  /// Name of the keyboard once it has been used.
  static constexpr std::string_view kKeyboardName = "Keyboard";

  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// False when SDL's input subsystems would not start (logged once); the device then reads as empty.
  bool IsReady() const;
  /// True when an accelerometer was found and is read every frame.
  bool HasAccelerometer() const override;
  /// Window size in pixels for events that carry no window (touch positions are scaled by it); the size
  /// of the event's window is used when there is one. 1280 × 720 until set.
  void SetScreenSize(int width, int height);

  void BeginFrame(float unscaledDeltaTime) override;

 private:
  struct Impl;
  void HandleEvents();
  void SyncPads();
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
