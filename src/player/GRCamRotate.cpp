#include "player/GRCamRotate.h"

#include "platform/core/Transform.h"

namespace sv {

// Per frame, not per second, so the turntable's speed follows the frame rate, as authored.
void GRCamRotate::Update() { GetTransform().Rotate({0.0f, DegreesPerFrame, 0.0f}, Space::World); }

}  // namespace sv
