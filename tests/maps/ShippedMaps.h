#pragma once
// The game's two maps for the tests: generated once per test program from their shipped seeds, and the
// files committed in content/maps read back.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "maps/CityGenerator.h"

#ifndef SV_CONTENT_DIR
#define SV_CONTENT_DIR "content"
#endif

namespace sv::test {

inline const GeneratedMap& Shipped(MapDesign design) {
  static const GeneratedMap wrenfield = GenerateMap(*ShippedMapSettings("Wrenfield"));
  static const GeneratedMap harbourside = GenerateMap(*ShippedMapSettings("Harbourside"));
  return design == MapDesign::Wrenfield ? wrenfield : harbourside;
}
inline const GeneratedMap& Wrenfield() { return Shipped(MapDesign::Wrenfield); }
inline const GeneratedMap& Harbourside() { return Shipped(MapDesign::Harbourside); }

inline std::filesystem::path ContentFile(const std::string& relative) {
  return std::filesystem::path(SV_CONTENT_DIR) / relative;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace sv::test
