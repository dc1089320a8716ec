/*
 * Draws the tiny hand-built map with RenderMapPicture and reads the RGBA bytes back to check
 * colours, scale and lettering. World points go through the picture's own Transform to find a
 * pixel, so a wrong transform and a wrong drawing both show up as a wrong colour. The first test
 * fixes scale and orientation before it samples any colours. The second compares a picture drawn
 * with a font against one drawn without.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TinyMap.h"
#include "maps/MapPicture.h"
#include "platform/render/FontAtlas.h"

namespace sv {
namespace {

struct Rgb {
  int r, g, b;
};

// The point must lie inside the drawn area, since the index is not checked. Fractions are cut off,
// and each pixel takes four bytes.
Rgb At(const MapPicture& pic, Vector3 world) {
  const Vector2 p = pic.Transform.ToPicture(world);
  const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(pic.Image->width) + static_cast<size_t>(p.x)) * 4;
  return {pic.Image->rgba[i], pic.Image->rgba[i + 1], pic.Image->rgba[i + 2]};
}

// Counts pixels whose red and green are both below 90; blue is ignored. The right and bottom ends
// are exclusive.
int Dark(const MapPicture& pic, Vector2 from, Vector2 to) {
  int n = 0;
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(pic.Image->width) + static_cast<size_t>(x)) * 4;
      n += pic.Image->rgba[i] < 90 && pic.Image->rgba[i + 1] < 90 ? 1 : 0;
    }
  return n;
}

TEST(MapPicture, TheWorldLiesWhereTheTransformSaysNorthUp) {
  MapPictureView view;
  view.Area = {{-400.0f, -400.0f}, {400.0f, 400.0f}};
  view.Width = 800;
  const MapPicture pic = RenderMapPicture(test::TinyLayout(), view, nullptr);
  ASSERT_TRUE(pic.Image->IsValid());
  EXPECT_EQ(pic.Image->height, 800);
  EXPECT_FLOAT_EQ(pic.Transform.PixelsPerMetre, 1.0f);
  // Picture y grows southwards while world z grows northwards, so the largest z is row 0. Here
  // (150, 0, 0) lands on pixel (550, 400).
  const Vector2 nw = pic.Transform.ToPicture({-400.0f, 0.0f, 400.0f});
  EXPECT_EQ(nw, (Vector2{0.0f, 0.0f}));
  const Vector3 back = pic.Transform.ToWorld(pic.Transform.ToPicture({120.0f, 0.0f, -35.0f}));
  EXPECT_NEAR(back.x, 120.0f, 1e-3f);
  EXPECT_NEAR(back.z, -35.0f, 1e-3f);

  const Rgb road = At(pic, {150.0f, 0.0f, 0.0f}), pond = At(pic, {-250.0f, 0.0f, -250.0f});
  const Rgb cross = At(pic, {75.0f, 0.0f, 55.0f}), grass = At(pic, {-150.0f, 0.0f, 300.0f});
  EXPECT_GT(road.r + road.g + road.b, 720) << "roads are white";
  EXPECT_GT(pond.b, pond.r + 60) << "water is blue";
  EXPECT_GT(cross.r, cross.g + 120) << "the hospital wears a red cross";
  EXPECT_GT(grass.g, grass.b + 30) << "open ground is green";
  // The fire station's mark: a white cross on orange-red.
  const Rgb station = At(pic, {-55.0f + 6.0f, 0.0f, 40.0f});
  // The sample sits 6 m east of the station's centre to miss the white cross, where red and blue
  // would be nearly equal.
  EXPECT_GT(station.r, station.b + 100);
}

TEST(MapPicture, StreetNamesAreWrittenWhereTheyFitAndTheSamePixelsEveryTime) {
  const std::unique_ptr<FontAtlas> font = FontAtlas::Load();
  ASSERT_NE(font, nullptr);
  MapPictureView view;
  view.Area = {{-400.0f, -100.0f}, {0.0f, 100.0f}};
  view.Width = 800;  // 2 pixels a metre: the 10 m street is 20 pixels wide
  const MapPicture named = RenderMapPicture(test::TinyLayout(), view, font.get());
  const MapPicture plain = RenderMapPicture(test::TinyLayout(), view, nullptr);
  const Vector2 centre = named.Transform.ToPicture({-167.5f, 0.0f, 0.0f});
  // The centre is pixel (465, 200), so the box spans x 385 to 545 and y 191 to 209. That stays
  // inside the road's rows 190 to 210, keeping the verges out of the count.
  const Vector2 from{centre.x - 80.0f, centre.y - 9.0f}, to{centre.x + 80.0f, centre.y + 9.0f};
  EXPECT_GT(Dark(named, from, to), 60) << "\"Raffles Road\" written along the road";
  // Without a font the same box holds no dark pixel, so those counted above come from the
  // lettering.
  EXPECT_EQ(Dark(plain, from, to), 0);
  EXPECT_EQ(RenderMapPicture(test::TinyLayout(), view, font.get()).Image->rgba, named.Image->rgba);
}

}  // namespace
}  // namespace sv
