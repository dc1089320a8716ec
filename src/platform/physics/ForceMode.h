#pragma once

namespace sv {

/// How AddForce and friends read their vector.
enum class ForceMode {
  Force,          ///< Newtons, spread over the next physics step (mass matters).
  Acceleration,   ///< Metres per second squared over the next step (mass ignored).
  Impulse,        ///< Newton-seconds, applied at once (mass matters).
  VelocityChange  ///< Metres per second, applied at once (mass ignored).
};

}  // namespace sv
