#pragma once
// Packs pictures made by code (icons, rounded panels, round buttons) into one atlas picture and the
// UIAtlas that names their rectangles, so the interface can draw them without image files. Hand the
// picture to Renderer::SetTexture under the atlas's texture name and the atlas to UIRoot::AddAtlas.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/UIAtlas.h"
#include "platform/ui/UITexture.h"

namespace sv {

class AtlasBuilder {
 public:
  struct Result {
    UIAtlas atlas;
    std::shared_ptr<UIImage> image;
  };

  /// Adds a picture under `name`, with nine-slice borders in texels. An invalid picture is refused
  /// (logged) and false is returned.
  bool Add(std::string name, const UIImage& image, int borderLeft = 0, int borderRight = 0, int borderTop = 0,
           int borderBottom = 0);
  /// Packs everything added into a square power-of-two picture (up to 4096 texels a side) with a
  /// texel of padding around each sprite. `textureName` is what the atlas asks the renderer for.
  /// Sprites that do not fit are left out with a log line.
  Result Build(const std::string& atlasName, const std::string& textureName) const;

  /// A filled rectangle with rounded corners, anti-aliased, white on transparent (tinted by the
  /// widget's colour); `radius` in texels. Add it with borders of `radius` for a nine-slice panel.
  static UIImage RoundedRect(int width, int height, int radius, Color color = Color::white());
  /// A filled disc of `diameter` texels; with `ringWidth` > 0 only a ring of that width.
  static UIImage Circle(int diameter, int ringWidth = 0, Color color = Color::white());
  /// A flat block of one colour.
  static UIImage Solid(int width, int height, Color color = Color::white());

 private:
  struct Entry {
    std::string name;
    UIImage image;
    int borders[4];
  };
  std::vector<Entry> entries;
};

}  // namespace sv
