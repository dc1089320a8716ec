/*
 * Paints a layout into a pixel buffer from the ground up: later shapes cover earlier ones, so the
 * order of the passes decides what shows. RenderMapPicture fixes the scale first, and the drawer
 * then turns world rectangles into pixels through that one transform. On a wrapping map a shape is
 * repeated at the shifts that bring it into view. Labels come last and share a list of occupied
 * boxes, so whichever is placed first keeps its spot.
 */
#include "maps/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "maps/MapCanvas.h"
#include "platform/render/FontAtlas.h"

namespace sv {

namespace {

const Color kCountry{0.66f, 0.77f, 0.52f};
// Mostly transparent, so the nested discs of a hill add up and its top comes out darkest.
const Color kHill{0.46f, 0.60f, 0.36f, 0.22f};
const Color kWater{0.52f, 0.71f, 0.88f};
const Color kBlock{0.82f, 0.80f, 0.76f};
const Color kPark{0.56f, 0.74f, 0.46f};
const Color kRoad{1.0f, 1.0f, 1.0f};
const Color kAvenue{1.0f, 0.91f, 0.62f};
const Color kRoadEdge{0.55f, 0.55f, 0.55f};
const Color kBarrier{0.35f, 0.35f, 0.37f};
const Color kHospital{0.86f, 0.10f, 0.12f};
const Color kStation{0.80f, 0.25f, 0.05f};
const Color kInk{0.16f, 0.16f, 0.18f};
const Color kWaterInk{0.14f, 0.30f, 0.55f};
const Color kHalo{1.0f, 1.0f, 1.0f, 0.9f};

class PictureDrawer {
 public:
  PictureDrawer(const CityLayout& layout, const MapPictureTransform& t, const FontAtlas* font)
      : layout(layout), t(t), font(font), canvas(t.Width, t.Height, kCountry) {}

  MapCanvas Draw() {
    for (const CityHill& hill : layout.Hills)
      Each(CityRect::Around(hill.Center, {2 * hill.Radius, 2 * hill.Radius}), [&](Vector2 shift) {
        // Rings closer together where it is steeper read as contours.
        for (float f : {0.85f, 0.6f, 0.38f, 0.2f}) canvas.FillDisc(Pixel(hill.Center + shift), hill.Radius * f * t.PixelsPerMetre, kHill);
      });
    for (const CityWater& w : layout.Waters) Rect(w.Area, kWater);
    for (const CityBlock& b : layout.Blocks) {
      Rect(b.Area, b.BlockKind == CityBlock::Kind::Park ? kPark : kBlock);
      for (const CityBuilding& e : b.Buildings)
        Rect(e.Footprint(), Color(e.Tint.r * 0.75f, e.Tint.g * 0.75f, e.Tint.b * 0.75f));
    }
    // Lakes and basins inside blocks lie over the block's paving.
    for (const CityWater& w : layout.Waters) Rect(w.Area, kWater);
    // Dividing by the scale keeps the rim 1.2 pixels wide at any zoom: at 0.5 pixels per metre it
    // is 2.4 m. The rims of roads and junctions go down before their fills, or a grey line would
    // cut across where a road meets a junction.
    for (const CityRoad& r : layout.Roads) Rect(r.Area().Grown(1.2f / t.PixelsPerMetre), kRoadEdge);
    for (const CityJunction& j : layout.Junctions) Rect(j.Area().Grown(1.2f / t.PixelsPerMetre), kRoadEdge);
    for (const CityRoad& r : layout.Roads) Rect(r.Area(), r.Speed == RoadSpeedClass::Avenue ? kAvenue : kRoad);
    for (const CityJunction& j : layout.Junctions) Rect(j.Area(), kRoad);
    for (const CityBarrier& b : layout.Barriers) Rect(b.Area, kBarrier);
    for (const CityHospital& h : layout.Hospitals) {
      Rect(CityRect::Around(h.Center, {h.Size.x, h.Size.z}), Color(0.97f, 0.97f, 0.97f));
      // The mark has a fixed pixel size, so a 1 m square at the centre stands in for it when
      // testing whether it is in view.
      Each(CityRect::Around(h.Center, {1, 1}), [&](Vector2 shift) { Cross(Pixel(h.Center + shift)); });
    }
    for (const CityStation& s : layout.Stations) {
      Rect(CityRect::Around(s.Center, {s.Size.x, s.Size.z}), kStation);
      Each(CityRect::Around(s.Center, {1, 1}), [&](Vector2 shift) { StationMark(Pixel(s.Center + shift)); });
    }
    if (font) Labels();
    // The canvas is a member, so without the move it would be copied. The drawer is good for one
    // Draw.
    return std::move(canvas);
  }

 private:
  Vector2 Pixel(Vector2 world) const { return t.ToPicture({world.x, 0.0f, world.y}); }

  /// Calls `f` with every shift (the map's edge on a wrapping map) under which `area` shows in the view.
  template <class F>
  void Each(const CityRect& area, F f) const {
    const float period = layout.Wraps ? layout.GroundSize : 0.0f;
    const CityRect view{{t.NorthWest.x, t.NorthWest.y - t.Height / t.PixelsPerMetre},
                        {t.NorthWest.x + t.Width / t.PixelsPerMetre, t.NorthWest.y}};
    // One map width either way is tried. With a period of 4496 m and a view reaching to x = 2300,
    // a block at -2240 shows up again at 2256.
    for (float dx : {-period, 0.0f, period}) {
      for (float dz : {-period, 0.0f, period}) {
        if (period == 0.0f && (dx != 0.0f || dz != 0.0f)) continue;
        const CityRect shifted{{area.Min.x + dx, area.Min.y + dz}, {area.Max.x + dx, area.Max.y + dz}};
        if (shifted.Max.x >= view.Min.x && shifted.Min.x <= view.Max.x && shifted.Max.y >= view.Min.y &&
            shifted.Min.y <= view.Max.y)
          f(Vector2{dx, dz});
      }
    }
  }

  void Rect(const CityRect& area, Color color) {
    Each(area, [&](Vector2 shift) {
      // `a` is the south-west corner and `b` the north-east one. Picture y grows downwards, so the
      // top edge comes from `b` and the bottom edge from `a`.
      const Vector2 a = Pixel(area.Min + shift), b = Pixel(area.Max + shift);
      canvas.FillRect(a.x, b.y, b.x, a.y, color);
    });
  }

  void Cross(Vector2 p) {
    const float arm = 7.0f, bar = 2.5f;
    canvas.FillRect(p.x - arm - 1.5f, p.y - arm - 1.5f, p.x + arm + 1.5f, p.y + arm + 1.5f, Color::white());
    canvas.FillRect(p.x - arm, p.y - bar, p.x + arm, p.y + bar, kHospital);
    canvas.FillRect(p.x - bar, p.y - arm, p.x + bar, p.y + arm, kHospital);
  }

  void StationMark(Vector2 p) {
    canvas.FillDisc(p, 8.5f, Color::white());
    canvas.FillDisc(p, 7.0f, kStation);
    canvas.FillRect(p.x - 1.5f, p.y - 4.5f, p.x + 1.5f, p.y + 4.5f, Color::white());
    canvas.FillRect(p.x - 4.5f, p.y - 1.5f, p.x + 4.5f, p.y + 1.5f, Color::white());
  }

  /// Text at a world point if it fits clear of the labels already placed.
  bool Label(const std::string& text, Vector2 world, bool vertical, float room, Color ink) {
    const int set = font->ChooseSet(13.0f);
    const Vector2 size = canvas.Measure(*font, text, set);
    // `room` is in pixels along the text, whichever way it runs; text 80 pixels long needs 86.
    // Callers pass 1e9 for no limit.
    if (size.x + 6.0f > room) return false;
    bool placed = false;
    Each(CityRect::Around(world, {1, 1}), [&](Vector2 shift) {
      const Vector2 p = Pixel(world + shift);
      // Half sizes with 2 pixels to spare, swapped for vertical text: 80 by 14 pixels takes a box
      // 18 wide and 84 high.
      const Vector2 half = vertical ? Vector2{size.y * 0.5f + 2, size.x * 0.5f + 2} : Vector2{size.x * 0.5f + 2, size.y * 0.5f + 2};
      const CityRect box{p - half, p + half};
      if (box.Max.x < 0 || box.Max.y < 0 || box.Min.x > t.Width || box.Min.y > t.Height) return;
      for (const CityRect& other : taken)
        if (other.Overlaps(box)) return;
      taken.push_back(box);
      canvas.Text(*font, text, set, p, vertical, ink, kHalo);
      placed = true;
    });
    return placed;
  }

  // The order here is the order of precedence: a street name gives way to a hospital, station,
  // landmark or water name already placed.
  void Labels() {
    for (const CityHospital& h : layout.Hospitals)
      if (!h.Name.empty()) Label(h.Name, h.Center + Vector2{0.0f, -(h.Size.z * 0.5f + 14.0f / t.PixelsPerMetre)}, false, 1e9f, kHospital);
    for (const CityStation& s : layout.Stations)
      Label("Fire Station", s.Center + Vector2{0.0f, -(s.Size.z * 0.5f + 14.0f / t.PixelsPerMetre)}, false, 1e9f, kStation);
    for (const CityBlock& b : layout.Blocks)
      for (const CityBuilding& e : b.Buildings)
        if (!e.Name.empty()) Label(e.Name, e.Center, false, 1e9f, kInk);
    for (const CityWater& w : layout.Waters)
      if (!w.Name.empty()) {
        const bool tall = w.Area.Size().y > w.Area.Size().x;
        Label(w.Name, w.Area.Center(), tall, (tall ? w.Area.Size().y : w.Area.Size().x) * t.PixelsPerMetre, kWaterInk);
      }
    // Each street once, on its longest stretch in view, then again along it where there is room.
    std::map<std::tuple<std::string, bool, long>, std::vector<const CityRoad*>> streets;
    // Junctions cut a street into pieces; those with the same name, direction and centre line
    // rounded to a metre are gathered again. Centre lines at 119.9 and 120.2 both fall under 120.
    for (const CityRoad& r : layout.Roads)
      if (!r.Name.empty()) streets[{r.Name, r.AlongX, std::lround(r.AlongX ? r.Center.y : r.Center.x)}].push_back(&r);
    std::vector<std::pair<float, const std::vector<const CityRoad*>*>> byLength;
    for (auto& [key, list] : streets) {
      std::sort(list.begin(), list.end(), [](const CityRoad* a, const CityRoad* b) { return a->Length > b->Length; });
      // Keeps a pointer into the map, which stays valid because the map gets no further entries or
      // removals.
      byLength.push_back({list.front()->Length, &list});
    }
    std::stable_sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [length, list] : byLength) {
      int placed = 0;
      for (const CityRoad* r : *list) {
        // Counts pieces that got a label, so one whose name does not fit leaves the chance to the
        // next shorter piece.
        if (placed >= 3) break;
        if (Label(r->Name, r->Center, !r->AlongX, r->Length * t.PixelsPerMetre, kInk)) ++placed;
      }
    }
  }

  const CityLayout& layout;
  const MapPictureTransform& t;
  const FontAtlas* font;
  MapCanvas canvas;
  std::vector<CityRect> taken;
};

}  // namespace

MapPicture RenderMapPicture(const CityLayout& layout, const MapPictureView& view, const FontAtlas* font) {
  const CityRect area = view.Area.Empty() ? layout.Bounds() : view.Area;
  MapPictureTransform t;
  t.Width = std::clamp(view.Width, 16, 8192);
  t.PixelsPerMetre = static_cast<float>(t.Width) / area.Size().x;
  // The scale comes from the width alone: 400 by 200 m at 1000 pixels wide gives 2.5 pixels per
  // metre and a height of 500. If the height hits the upper limit the scale stays, and the
  // southern end is cut off.
  t.Height = std::clamp(static_cast<int>(std::lround(area.Size().y * t.PixelsPerMetre)), 16, 8192);
  t.NorthWest = {area.Min.x, area.Max.y};
  MapCanvas canvas = PictureDrawer(layout, t, font).Draw();
  auto image = std::make_shared<UIImage>();
  image->width = canvas.Width();
  image->height = canvas.Height();
  image->rgba = canvas.TakePixels();
  return {std::move(image), t};
}

}  // namespace sv
