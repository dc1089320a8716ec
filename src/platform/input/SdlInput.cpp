/*
 * Feeds SDL's keyboard, mouse, touch, pad and tilt input into the shared buffered state once per
 * frame. BeginFrame pumps SDL, handles the queued events, then polls the pads and the
 * accelerometer, all between StartFrame and FinishFrame. Events carry the order of things and very
 * short presses, while polling settles the pads' buttons and axes. Event handling also flags
 * device changes, which SyncPads uses up later in the same frame to open or close pads and rebuild
 * the name list. When SDL would not start, only the frame bookkeeping runs.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/SdlKeyMap.h"

namespace sv {
namespace {

// SDL counts references per subsystem, so the constructor and the destructor must use this same
// mask to stay balanced.
constexpr Uint32 kSubsystems =
    SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// The mouse is a touch source of its own, apart from every real touch device.
constexpr TouchTracker::Source kMouseSource{INT64_MIN, 0};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string_view FamilyTag(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return "Xbox";
    case SDL_CONTROLLER_TYPE_PS3: return "PLAYSTATION(R)3";
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return "PlayStation";
    case SDL_CONTROLLER_TYPE_AMAZON_LUNA: return "Amazon";
    case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return "NVIDIA";
    default: return {};
  }
}

// SDL's name for a device, with its family appended when SDL knows it and the name does not say so.
std::string ReportedName(int deviceIndex) {
  // SDL may return null here, and building a std::string from null is undefined, so a nameless
  // device becomes an empty string.
  const char* raw = SDL_JoystickNameForIndex(deviceIndex);
  std::string name = raw ? raw : "";
  if (!SDL_IsGameController(deviceIndex)) return name;
  const std::string_view tag = FamilyTag(SDL_GameControllerTypeForIndex(deviceIndex));
  if (tag.empty() || Lower(name).find(Lower(std::string(tag))) != std::string::npos) return name;
  // With a tag T, a device named "Pad" becomes "Pad (T)", and a nameless one becomes just T.
  return name.empty() ? std::string(tag) : name + " (" + std::string(tag) + ")";
}

// The left button gives nothing here because the event code turns it into a finger; side buttons
// give nothing either.
std::optional<MouseButton> OtherMouseButton(Uint8 sdlButton) {
  if (sdlButton == SDL_BUTTON_RIGHT) return MouseButton::Right;
  if (sdlButton == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
  return std::nullopt;
}

// Sint16 reaches −32768, which divides to slightly below −1 and is clamped; 32767 gives exactly 1.
float StickValue(Sint16 raw) { return std::max(static_cast<float>(raw) / 32767.0f, -1.0f); }

}  // namespace

struct SdlInput::Impl {
  // The instance id stays with a device while it is connected, unlike its device index. The
  // controller handle is owned by this list and closed when the pad detaches or in the destructor.
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
  };
  bool ready = false;
  std::vector<Pad> pads;
  SDL_Sensor* accelerometer = nullptr;
  // Set by the first key press and never cleared, so the keyboard joins the device names only once
  // it has been used.
  bool keyboardUsed = false;
  // Starts true so that the first SyncPads builds the name list even if no device event arrived.
  bool devicesChanged = true;
  int knownJoystickCount = -1;
  int screenWidth = 1280;
  int screenHeight = 720;

  // Window size for an event, or the configured screen size when the event has no window.
  void SizeFor(Uint32 windowId, int& width, int& height) const {
    width = screenWidth;
    height = screenHeight;
    if (windowId == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &width, &height);
  }
  // SDL counts y down from the top: in a window 720 high, y = 700 becomes 20 from the bottom.
  Vector2 FromWindowPixels(Uint32 windowId, float x, float y) const {
    int w = 0, h = 0;
    SizeFor(windowId, w, h);
    return {x, static_cast<float>(h) - y};
  }
  // SDL gives touches as fractions of the window: (0.25, 0.25) in 1280 by 720 becomes (320, 540).
  Vector2 FromNormalized(Uint32 windowId, float x, float y) const {
    int w = 0, h = 0;
    SizeFor(windowId, w, h);
    return {x * static_cast<float>(w), (1.0f - y) * static_cast<float>(h)};
  }
  // The cast relies on PadButton keeping SDL's button numbering.
  bool AnyPadHolds(int button) const {
    return std::any_of(pads.begin(), pads.end(), [button](const Pad& p) {
      return SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(button)) != 0;
    });
  }
};

SdlInput::SdlInput() : impl(std::make_unique<Impl>()) {
  KeepKeysInOrder();
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Log::Error(std::string("input: SDL input subsystems would not start: ") + SDL_GetError());
    return;
  }
  impl->ready = true;
  // Accelerometers are tried in turn until one opens; a failed open leaves null and the search
  // goes on.
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    impl->accelerometer = SDL_SensorOpen(i);
    if (impl->accelerometer) break;
  }
  Log::Info(impl->accelerometer ? "input: reading the accelerometer"
                                : "input: no accelerometer, tilt stays at the neutral pose");
}

SdlInput::~SdlInput() {
  if (!impl->ready) return;
  // Handles are closed before the subsystems they belong to are shut down.
  for (const Impl::Pad& pad : impl->pads) SDL_GameControllerClose(pad.controller);
  if (impl->accelerometer) SDL_SensorClose(impl->accelerometer);
  SDL_QuitSubSystem(kSubsystems);
}

bool SdlInput::IsReady() const { return impl->ready; }
bool SdlInput::HasAccelerometer() const { return impl->accelerometer != nullptr; }

void SdlInput::SetScreenSize(int width, int height) {
  // A size of zero or less is dropped and the last good one kept, since touch positions are scaled
  // by it.
  if (width <= 0 || height <= 0) return;
  impl->screenWidth = width;
  impl->screenHeight = height;
}

void SdlInput::BeginFrame(float unscaledDeltaTime) {
  StartFrame();
  if (impl->ready) {
    // Pumping gathers new events and refreshes the state SyncPads polls; SDL_PeepEvents does not
    // pump by itself, so this must come first.
    SDL_PumpEvents();
    HandleEvents();
    // Runs after the events so that a device change flagged by them is handled in this same frame.
    SyncPads();
    if (impl->accelerometer) {
      // If the read fails, no acceleration is set this frame. A device lying face up reads about
      // +9.8 on z, which becomes about −1.
      float data[3] = {0.0f, 0.0f, 0.0f};
      // SDL reports the push away from the ground in m/s²; we report gravity's pull in g.
      if (SDL_SensorGetData(impl->accelerometer, data, 3) == 0)
        SetAccelerationValue(Vector3(-data[0], -data[1], -data[2]) * (1.0f / SDL_STANDARD_GRAVITY));
    }
  }
  FinishFrame(unscaledDeltaTime);
}

void SdlInput::HandleEvents() {
  // Mouse, pads and fingers share one range so they are handled in the order they happened (finger ids
  // depend on it). Gesture and sensor events are taken too, unused, so they never pile up in the queue;
  // text input, window and quit events stay there for the app.
  static constexpr Uint32 kRanges[][2] = {{SDL_KEYDOWN, SDL_KEYUP},
                                          {SDL_MOUSEMOTION, SDL_FINGERMOTION},
                                          {SDL_DOLLARGESTURE, SDL_MULTIGESTURE},
                                          {SDL_SENSORUPDATE, SDL_SENSORUPDATE}};
  SDL_Event events[64];
  // The ranges are emptied one after another, so key events are handled before any mouse, touch or
  // pad event, whichever came first.
  for (const auto& range : kRanges) {
    int count = 0;
    // Each call removes at most 64 events, so it repeats until none are left; the test above zero
    // also ends the loop on SDL's −1 for an error.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, range[0], range[1])) > 0) {
      for (int i = 0; i < count; ++i) {
        const SDL_Event& e = events[i];
        switch (e.type) {
          case SDL_KEYDOWN:
            // The system's auto-repeat sends further key-down events while a key is held; they are
            // not new presses.
            if (e.key.repeat) break;
            if (!impl->keyboardUsed) impl->devicesChanged = true;
            impl->keyboardUsed = true;
            if (const auto key = KeyFromSdlSymbol(e.key.keysym.sym)) KeyPressed(*key);
            break;
          case SDL_KEYUP:
            if (const auto key = KeyFromSdlSymbol(e.key.keysym.sym)) KeyReleased(*key);
            break;
          case SDL_MOUSEBUTTONDOWN:
            // Touches that SDL also turns into mouse clicks arrive as fingers already.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Right and middle take this path and then leave at the next check; only the left
            // button goes on to become a finger.
            if (const auto other = OtherMouseButton(e.button.button)) MouseButtonChanged(*other, true);
            if (e.button.button != SDL_BUTTON_LEFT) break;
            FingerDown(kMouseSource,
                       impl->FromWindowPixels(e.button.windowID, static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y)));
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (const auto other = OtherMouseButton(e.button.button)) MouseButtonChanged(*other, false);
            if (e.button.button != SDL_BUTTON_LEFT) break;
            FingerUp(kMouseSource,
                     impl->FromWindowPixels(e.button.windowID, static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)));
            break;
          case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            FingerMoved(kMouseSource,
                        impl->FromWindowPixels(e.motion.windowID, static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)));
            break;
          case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports reversed values, so −1 turns them back: a preciseY of 0.5
            // becomes −0.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            AddScroll(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
          }
          case SDL_FINGERDOWN:
            FingerDown({e.tfinger.touchId, e.tfinger.fingerId},
                       impl->FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
          case SDL_FINGERMOTION:
            FingerMoved({e.tfinger.touchId, e.tfinger.fingerId},
                        impl->FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
          case SDL_FINGERUP:
            FingerUp({e.tfinger.touchId, e.tfinger.fingerId},
                     impl->FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
            break;
          case SDL_CONTROLLERBUTTONDOWN:
            // Events catch a press and release that both fall inside one frame; SyncPads sees the rest.
            if (e.cbutton.button < kPadButtonCount) ButtonPressed(static_cast<PadButton>(e.cbutton.button));
            break;
          case SDL_CONTROLLERBUTTONUP:
            // Pads share one set of buttons, so letting go on one pad is no release while another
            // still holds the same button.
            if (e.cbutton.button < kPadButtonCount && !impl->AnyPadHolds(e.cbutton.button))
              ButtonReleased(static_cast<PadButton>(e.cbutton.button));
            break;
          case SDL_JOYDEVICEADDED:
          case SDL_JOYDEVICEREMOVED:
          case SDL_CONTROLLERDEVICEADDED:
          case SDL_CONTROLLERDEVICEREMOVED:
          case SDL_CONTROLLERDEVICEREMAPPED: impl->devicesChanged = true; break;
          default: break;
        }
      }
    }
  }
}

void SdlInput::SyncPads() {
  const int count = SDL_NumJoysticks();
  // The count is a second sign of change beside the events.
  if (count != impl->knownJoystickCount) impl->devicesChanged = true;
  if (impl->devicesChanged) {
    impl->devicesChanged = false;
    impl->knownJoystickCount = count;
    auto& pads = impl->pads;
    // erase returns the element after the removed one, so the iterator advances by hand only for
    // pads that stay.
    for (auto it = pads.begin(); it != pads.end();) {
      if (SDL_GameControllerGetAttached(it->controller)) {
        ++it;
        continue;
      }
      SDL_GameControllerClose(it->controller);
      it = pads.erase(it);
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      // Every joystick is named, even one SDL does not know as a game controller, so up to here a
      // name's position equals its device index.
      names.push_back(ReportedName(i));
      if (!SDL_IsGameController(i)) continue;
      // Open pads are matched by instance id because device indices shift when another device is
      // unplugged.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      const bool open =
          std::any_of(pads.begin(), pads.end(), [id](const Impl::Pad& p) { return p.id == id; });
      if (open) continue;
      if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
        pads.push_back({id, controller});
        Log::Info("input: game pad connected: " + names.back());
      } else {
        Log::Warning(std::string("input: game pad would not open: ") + SDL_GetError());
      }
    }
    // The keyboard goes last so that it never shifts the joysticks' positions.
    if (impl->keyboardUsed) names.emplace_back(kKeyboardName);
    SetJoystickNameList(std::move(names));
  }

  // Polling also releases the buttons of a pad unplugged while held: it has left the list, so
  // nothing reports them as down.
  for (int b = 0; b < kPadButtonCount; ++b) SyncButton(static_cast<PadButton>(b), impl->AnyPadHolds(b));
  // With several pads the axis furthest from rest wins, so an idle pad never masks a used one.
  for (int a = 0; a < kPadAxisCount; ++a) {
    // Starting from zero leaves the axis at rest when no pad is open.
    float best = 0.0f;
    for (const Impl::Pad& pad : impl->pads) {
      const float v =
          StickValue(SDL_GameControllerGetAxis(pad.controller, static_cast<SDL_GameControllerAxis>(a)));
      // Readings of 0.2 and −0.8 give −0.8; on a tie the pad earlier in the list wins.
      if (std::abs(v) > std::abs(best)) best = v;
    }
    SetPadAxisValue(static_cast<PadAxis>(a), best);
  }
}

}  // namespace sv
