/*
 * Checks an atlas builder on three levels: the placement of packed sprites, the alpha of generated
 * shapes, and a sliced panel drawn through the renderer. The first two read the image bytes
 * directly, while the last hands the built image to the renderer and the atlas to the UI root,
 * then samples the drawn frame. Atlas and texture are joined by name, so the strings given to
 * Build must match those used for the texture and the sprite.
 */
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/render/AtlasBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

// Pixels are four bytes each, row after row, with alpha last. The cast makes the index arithmetic
// run in size_t.
uint8_t AlphaAt(const UIImage& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST(AtlasBuilder, PacksSpritesWithoutOverlapAndCopiesTheirPixels) {
  AtlasBuilder builder;
  ASSERT_TRUE(builder.Add("red", AtlasBuilder::Solid(30, 10, Color::red())));
  ASSERT_TRUE(builder.Add("panel", AtlasBuilder::RoundedRect(40, 40, 8), 8, 8, 8, 8));
  ASSERT_TRUE(builder.Add("dot", AtlasBuilder::Circle(20)));
  for (int i = 0; i < 20; ++i)
    builder.Add("blue" + std::to_string(i), AtlasBuilder::Solid(16, 16, Color::blue()));
  const AtlasBuilder::Result r = builder.Build("Shapes", "shapes");
  ASSERT_TRUE(r.image->IsValid());
  EXPECT_EQ(r.atlas.TextureName(), "shapes");
  const std::vector<std::string> names = r.atlas.SpriteNames();
  // Red, panel and dot plus the 20 blue squares.
  ASSERT_EQ(names.size(), 23u);
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j) {
      const UISpriteData& a = *r.atlas.GetSprite(names[i]);
      const UISpriteData& b = *r.atlas.GetSprite(names[j]);
      // Two rectangles are apart if one ends at or before the start of the other on either axis;
      // touching edges are allowed.
      const bool apart =
          a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << names[i] << " / " << names[j];
    }
  const UISpriteData& red = *r.atlas.GetSprite("red");
  // Samples 15 across and 5 down inside the 30 by 10 sprite, its middle, well away from any edge
  // blending.
  const uint8_t* p = &r.image->rgba[(static_cast<size_t>(red.y + 5) * r.image->width + red.x + 15) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(r.atlas.GetSprite("panel")->borderLeft, 8);
}

TEST(AtlasBuilder, ShapesCoverInsideAndLeaveCornersClear) {
  const UIImage panel = AtlasBuilder::RoundedRect(40, 30, 10);
  EXPECT_EQ(AlphaAt(panel, 20, 15), 255);
  EXPECT_EQ(AlphaAt(panel, 0, 0), 0);     // cut away by the rounding
  EXPECT_EQ(AlphaAt(panel, 20, 0), 255);  // a straight edge is not
  const UIImage ring = AtlasBuilder::Circle(40, 4);
  EXPECT_EQ(AlphaAt(ring, 20, 20), 0);  // hollow
  // The centre of this pixel is about 18.5 from the middle of the shape, inside a 4-pixel band
  // that runs from radius 16 to 20.
  EXPECT_EQ(AlphaAt(ring, 20, 1), 255);
  EXPECT_EQ(AlphaAt(ring, 0, 0), 0);
}

TEST(AtlasBuilder, InvalidPictureIsRefused) {
  AtlasBuilder builder;
  UIImage broken;
  broken.width = 4;
  broken.height = 4;  // no pixels
  EXPECT_FALSE(builder.Add("broken", broken));
  EXPECT_TRUE(builder.Build("A", "a").atlas.SpriteNames().empty());
}

TEST(AtlasBuilder, SlicedRoundedPanelKeepsItsCornersWhenStretched) {
  RenderTestScene t(160, 120);
  t.camera->SetClearFlags(Camera::ClearFlags::SolidColor);
  // Black behind the panel lets the red channel show how much of a pixel the panel covers.
  t.camera->SetBackgroundColor(Color::black());
  AtlasBuilder builder;
  builder.Add("panel", AtlasBuilder::RoundedRect(32, 32, 12), 12, 12, 12, 12);
  AtlasBuilder::Result r = builder.Build("Shapes", "shapes");
  t.renderer->SetTexture("shapes", r.image);
  GameObject* rootObject = t.scene.CreateGameObject("UIRoot");
  auto* root = rootObject->AddComponent<UIRoot>();
  root->SetScaling(UIRoot::Scaling::Pixels);
  root->AddAtlas(r.atlas);
  GameObject* go = t.scene.CreateGameObject("Panel", &rootObject->GetTransform());
  auto* sprite = go->AddComponent<UISprite>();
  // Centred in 160 by 120, this leaves (160 - 120) / 2 = 20 pixels on each side and also (120 -
  // 80) / 2 = 20 above and below.
  sprite->SetSize(120, 80);  // pixels 20..140 across, 20..100 down
  sprite->SetAtlasName("Shapes");
  sprite->SetSpriteName("panel");
  sprite->SetType(UISprite::Type::Sliced);
  const Frame f = t.Draw();
  EXPECT_GT(f.At(80, 60).r, 250);  // the middle stretches
  EXPECT_GT(f.At(80, 21).r, 250);  // the top edge is straight
  EXPECT_LT(f.At(21, 21).r, 20);   // the corner stays round at its own size
  // Tells slicing from plain stretching, which would scale the 12-pixel corner to 45 by 30 and
  // leave this point outside the curve.
  EXPECT_GT(f.At(26, 26).r, 120);
}

}  // namespace
}  // namespace sv::test
