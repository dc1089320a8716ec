#pragma once
// How a surface looks: a base colour (optionally times the mesh's vertex colours), a procedural
// pattern, an emissive colour that ignores lighting, and whether it is lit and fogged at all.
// Materials are shared between renderers through shared_ptr, so changing one (a siren lamp's
// emissive colour) changes every object that uses it.

#include <memory>

#include "platform/math/Color.h"

namespace sv {

struct Material {
  enum class Pattern {
    None,
    /// Road markings on a plane whose u runs across the road and v along it: a dashed centre line and
    /// solid edge lines in `patternColor`. `patternScale` is the dash period in metres along the road
    /// (the road's length comes from the object's scale).
    RoadMarkings,
    /// Building windows on the walls: a grid of `patternScale` metres per storey, in object space
    /// times the object's scale; a hashed share (`patternAmount`, 0..1) of the windows is lit in
    /// `patternColor` (emissive), the rest are dark glass.
    Windows,
    /// A checkerboard of the base colour and `patternColor`, `patternScale` metres a square.
    Checker,
    /// Stripes across u, `patternScale` stripes per uv unit (zebra crossings, hazard bands).
    Stripes,
  };

  /// Base colour; alpha below 1 draws the object blended, after every opaque one.
  Color color = Color::white();
  /// Multiplies the base colour with the mesh's vertex colours.
  bool useVertexColors = false;
  /// Added after lighting and fog (lamps, siren lights, lit signs).
  Color emissive = Color::black();
  /// Unlit surfaces show their colour as it stands (no sun, no ambient).
  bool lit = true;
  /// Distance fog applies (off for things that should stay readable far away).
  bool fogged = true;
  Pattern pattern = Pattern::None;
  Color patternColor = Color::white();
  float patternScale = 3.0f;
  float patternAmount = 0.5f;

  static std::shared_ptr<Material> Flat(Color color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
  }
  static std::shared_ptr<Material> VertexColors() {
    auto m = std::make_shared<Material>();
    m->useVertexColors = true;
    return m;
  }
  static std::shared_ptr<Material> Emissive(Color color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->emissive = color;
    m->lit = false;
    return m;
  }
};

}  // namespace sv
