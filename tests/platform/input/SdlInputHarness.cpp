/*
 * Turns a test's key, mouse and pad calls into SDL input. Key and mouse calls fill in an SDL_Event
 * and push it on SDL's queue; pad calls go through SDL's mapping to a raw control of a virtual
 * joystick, and SDL is then pumped so that the change is picked up. Impl keeps what these calls
 * share: the window whose id and height the events need, the mouse buttons held, and the pad if
 * one is attached. Video and window come up before the device, and teardown runs the other way,
 * starting with the pad.
 */
#include "platform/input/SdlInputHarness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/input/SdlKeyMap.h"
#include "platform/input/VirtualPad.h"

namespace sv::test {
namespace {

Uint8 SdlButton(SdlInputHarness::MouseButton button) {
  switch (button) {
    case SdlInputHarness::MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    case SdlInputHarness::MouseButton::Right: return SDL_BUTTON_RIGHT;
    default: return SDL_BUTTON_LEFT;
  }
}

// SDL_PushEvent returns 1 when the event is queued, 0 when an event filter drops it and a negative
// value on error, so expecting exactly 1 also reports a filtered event.
void Push(SDL_Event& e) {
  e.common.timestamp = SDL_GetTicks();
  EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A virtual pad driven through the mapping SDL itself chose for it: a known model (045e:028e) gets the
// database's layout for that pad, with the d-pad on a hat and its own button numbers, so every change is
// made on the raw input that SDL's mapping reads back as the wanted button or axis.
class MappedPad {
 public:
  explicit MappedPad(const SdlInputHarness::PadModel& model) : pad(model.name, model.vendor, model.product) {
    controller = SDL_GameControllerOpen(pad.DeviceIndex());
    EXPECT_NE(controller, nullptr) << SDL_GetError();
    if (!controller) return;
    // At rest, as a real pad reports it: sticks centred, triggers all the way out.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) SetAxis(static_cast<SDL_GameControllerAxis>(a), 0.0f);
  }
  // The destructor body runs before the members are destroyed, so the controller is closed while
  // its virtual joystick still exists.
  ~MappedPad() {
    if (controller) SDL_GameControllerClose(controller);
  }
  MappedPad(const MappedPad&) = delete;
  MappedPad& operator=(const MappedPad&) = delete;

  // Looks up which raw control the mapping ties to the button and moves that one. A hat carries
  // all its directions in one value: Up (1) then Right (2) sends 3, and releasing Up sends 2, so
  // the last value has to be remembered in `hat`.
  void SetButton(SDL_GameControllerButton button, bool down) {
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, button);
    switch (bind.bindType) {
      case SDL_CONTROLLER_BINDTYPE_BUTTON: pad.SetRawButton(bind.value.button, down); break;
      case SDL_CONTROLLER_BINDTYPE_HAT:
        hat = down ? (hat | bind.value.hat.hat_mask) : (hat & ~bind.value.hat.hat_mask);
        pad.SetRawHat(bind.value.hat.hat, static_cast<Uint8>(hat));
        break;
      case SDL_CONTROLLER_BINDTYPE_AXIS:
        pad.SetRawAxis(bind.value.axis, down ? SDL_JOYSTICK_AXIS_MAX : 0);
        break;
      default: ADD_FAILURE() << "the pad's mapping has no " << SDL_GameControllerGetStringForButton(button);
    }
  }
  // Scales a wanted reading to the raw Sint16 range. A trigger at 0 gives -32768, at 0.5 gives -1
  // after rounding and at 1 gives 32767. A stick has its own scale for each side, as the range is
  // one longer below zero: -1 gives -32768, 1 gives 32767. The clamps keep the cast in range.
  void SetAxis(SDL_GameControllerAxis axis, float value) {
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(controller, axis);
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    switch (bind.bindType) {
      case SDL_CONTROLLER_BINDTYPE_AXIS: {
        // The mapping spreads a trigger's 0..1 over the raw axis's whole range.
        const float raw = trigger ? -32768.0f + std::clamp(value, 0.0f, 1.0f) * 65535.0f
                                  : std::clamp(value, -1.0f, 1.0f) * (value < 0.0f ? 32768.0f : 32767.0f);
        pad.SetRawAxis(bind.value.axis, static_cast<Sint16>(std::lround(raw)));
        break;
      }
      // A trigger that is only a raw button counts as pressed above half way; exactly 0.5 is still
      // released.
      case SDL_CONTROLLER_BINDTYPE_BUTTON: pad.SetRawButton(bind.value.button, value > 0.5f); break;
      default: ADD_FAILURE() << "the pad's mapping has no " << SDL_GameControllerGetStringForAxis(axis);
    }
  }

 private:
  VirtualPad pad;
  SDL_GameController* controller = nullptr;
  unsigned hat = SDL_HAT_CENTERED;
};

}  // namespace

struct SdlInputHarness::Impl {
  // True only if this harness's own SDL_InitSubSystem call succeeded. SDL counts those calls, so
  // each success needs exactly one SDL_QuitSubSystem.
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  Uint32 windowId = 0;
  int height = 0;
  // Mask of the mouse buttons now down, one bit each: left 1, middle 2, right 4. MouseMove reports
  // it, as SDL does with real motion.
  Uint32 heldButtons = 0;
  std::unique_ptr<MappedPad> pad;

  // Flips y, because SDL counts down from the top edge: with height 720, y 100 becomes 620 and y
  // 720 becomes 0.
  int SdlY(Vector2 at) const { return height - static_cast<int>(std::lround(at.y)); }
  int SdlX(Vector2 at) const { return static_cast<int>(std::lround(at.x)); }

  // The zeroed event leaves `repeat` at 0, so each press counts as a new one and not as
  // auto-repeat. The scancode is looked up from the symbol through SDL's current key layout.
  void PushKey(KeyCode key, bool down) const {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SdlSymbolForKey(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    Push(e);
  }
  // Updates the held mask as well as pushing the event, so later motion carries the right state:
  // left and right down give 5, and lifting left leaves 4.
  void PushButton(Vector2 at, MouseButton button, bool down) {
    const Uint8 sdlButton = SdlButton(button);
    if (down) {
      heldButtons |= SDL_BUTTON(sdlButton);
    } else {
      heldButtons &= ~SDL_BUTTON(sdlButton);
    }
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = sdlButton;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = SdlX(at);
    e.button.y = SdlY(at);
    Push(e);
  }
};

SdlInputHarness::SdlInputHarness(int width, int height) : impl(std::make_unique<Impl>()) {
  impl->height = height;
  // An offscreen window never takes the keyboard focus, and SDL drops pad events while no window has it;
  // the player's focused window gets them, so the harness lets them through.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL reads the driver hint when video starts, so it is set first, and left alone if video is
  // already running.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  impl->videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  EXPECT_TRUE(impl->videoStarted) << SDL_GetError();
  if (impl->videoStarted) {
    impl->window = SDL_CreateWindow("input harness", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    EXPECT_NE(impl->window, nullptr) << SDL_GetError();
    if (impl->window) impl->windowId = SDL_GetWindowID(impl->window);
  }
  // Made even when video or the window failed, so Device() and IsReady() have an object to use.
  device = std::make_unique<SdlInput>();
  device->SetScreenSize(width, height);
}

// The order is spelled out because `device` is declared after `impl` and would otherwise be
// destroyed before the pad. The window goes before the video subsystem it belongs to.
SdlInputHarness::~SdlInputHarness() {
  impl->pad.reset();
  device.reset();
  if (impl->window) SDL_DestroyWindow(impl->window);
  if (impl->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlInputHarness::IsReady() const { return device->IsReady() && impl->window != nullptr; }

void SdlInputHarness::KeyDown(KeyCode key) { impl->PushKey(key, true); }
void SdlInputHarness::KeyUp(KeyCode key) { impl->PushKey(key, false); }
void SdlInputHarness::TapKey(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void SdlInputHarness::MouseMove(Vector2 at) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = impl->windowId;
  e.motion.state = impl->heldButtons;
  e.motion.x = impl->SdlX(at);
  e.motion.y = impl->SdlY(at);
  Push(e);
}

void SdlInputHarness::MouseDown(Vector2 at, MouseButton button) { impl->PushButton(at, button, true); }
void SdlInputHarness::MouseUp(Vector2 at, MouseButton button) { impl->PushButton(at, button, false); }
void SdlInputHarness::Click(Vector2 at, MouseButton button) {
  MouseDown(at, button);
  MouseUp(at, button);
}

// The whole-number field is rounded while `preciseY` keeps the fraction: 0.4 notches give y 0 and
// preciseY 0.4.
void SdlInputHarness::Wheel(float notches) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = impl->windowId;
  e.wheel.y = static_cast<Sint32>(std::lround(notches));
  e.wheel.preciseY = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
}

// When a pad is already attached, the new one is built before the assignment destroys the old, so
// for a moment both exist.
void SdlInputHarness::AttachPad(PadModel model) {
  impl->pad = std::make_unique<MappedPad>(model);
  SDL_PumpEvents();
}

void SdlInputHarness::DetachPad() { impl->pad.reset(); }
bool SdlInputHarness::HasPad() const { return impl->pad != nullptr; }

// The enum is cast by number, so PadButton's values have to equal SDL's. ASSERT_TRUE returns from
// this method, so a missing pad is reported without being dereferenced.
void SdlInputHarness::SetPadButton(PadButton button, bool down) {
  ASSERT_TRUE(impl->pad) << "no pad attached";
  impl->pad->SetButton(static_cast<SDL_GameControllerButton>(button), down);
  // The virtual driver reports a change only when SDL next updates its joysticks.
  SDL_PumpEvents();
}

// Each call pumps SDL. Without the pump in between, the release would overwrite the press before
// SDL had read it.
void SdlInputHarness::TapPadButton(PadButton button) {
  SetPadButton(button, true);
  SetPadButton(button, false);
}

void SdlInputHarness::SetPadAxis(PadAxis axis, float value) {
  ASSERT_TRUE(impl->pad) << "no pad attached";
  impl->pad->SetAxis(static_cast<SDL_GameControllerAxis>(axis), value);
  SDL_PumpEvents();
}

}  // namespace sv::test
