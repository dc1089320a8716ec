#pragma once
// Renders a layout headless into a PNG, to look at a generated town without starting the game.

#include <filesystem>
#include <string>

#include "platform/math/Vector3.h"
#include "maps/CityLayout.h"

namespace sv {

struct PreviewView {
  Vector3 eye{-3.0f, 1.8f, -50.0f};
  Vector3 target{-3.0f, 4.0f, 40.0f};
  int width = 1280;
  int height = 720;
  /// Puts the roster's ambulance and fire engine side by side at the spawn junction.
  bool vehicles = false;
  /// Frames drawn before the picture is taken; more than one also prints the CPU time per frame.
  int frames = 1;
  std::filesystem::path rosterFile;
};

/// False (with a line on standard error) when no headless context or no file could be made.
bool RenderPreview(const CityLayout& layout, const PreviewView& view, const std::string& pngPath);

}  // namespace sv
