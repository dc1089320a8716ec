#pragma once
// One change fed to an input device, as its hardware (or a script) reported it: a key or pad button
// going down or up, a pad axis reading before the dead zone, a finger, the wheel, the tilt, the list of
// connected devices. Fed again in the same order to a fresh device, the changes give the same readings
// to the bit, which is what recording and replaying a run rests on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct DeviceChange {
  enum class Kind : uint8_t {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    PadAxis,    ///< Code: the pad axis; Value.x: the hardware reading, before the dead zone
    TouchDown,  ///< Device, Code: who reports the finger; Value.x, Value.y: pixels, lower-left origin
    TouchMove,
    TouchUp,
    TouchUpAll,    ///< every finger lifted (focus lost)
    Scroll,        ///< Value.x, Value.y: wheel notches
    Acceleration,  ///< Value: in units of gravity, phone axes
    Joysticks,     ///< Names: the connected game devices
    MouseButtonDown,  ///< Code: the mouse button other than the left (the left one is a touch)
    MouseButtonUp,
  };
  static constexpr int kKindCount = static_cast<int>(Kind::MouseButtonUp) + 1;

  Kind kind = Kind::KeyDown;
  int64_t Device = 0;
  /// The key code, pad button, pad axis or finger.
  int64_t Code = 0;
  Vector3 Value;
  std::vector<std::string> Names;

  bool operator==(const DeviceChange&) const = default;
};

/// Hears each change a device takes, as it lands.
class DeviceChangeListener {
 public:
  virtual ~DeviceChangeListener() = default;
  virtual void ChangeFed(const DeviceChange& change) = 0;
};

}  // namespace sv
