#pragma once
// A pad made through SDL's virtual joystick driver; SDL reads it through its game-controller mapping
// exactly as it reads a plugged-in pad. Shared by the device tests and the input manager's tests.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace sv::test {

class VirtualPad {
 public:
  VirtualPad(const char* name, Uint16 vendor, Uint16 product) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 1;  // a known model's mapping from SDL's database may put the d-pad there
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { Detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // The virtual layout numbers buttons and axes as the mapping does.
  void SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
  }
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
  }
  /// Raw inputs by the joystick's own numbers, for a pad whose mapping is not the virtual layout.
  void SetRawButton(int button, bool down) { SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0); }
  void SetRawAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
  void SetRawHat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(joystick, hat, value); }
  /// The pad's place in SDL's device list now; −1 once detached.
  int DeviceIndex() const {
    if (!joystick) return -1;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    }
    return -1;
  }

  void Detach() {
    const int index = DeviceIndex();
    if (!joystick) return;
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

 private:
  SDL_Joystick* joystick = nullptr;
};

}  // namespace sv::test
