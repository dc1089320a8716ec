#include "world/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "maps/CityLayoutFile.h"
#include "maps/MapAreaIndex.h"
#include "maps/CityTerrain.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "world/CityCells.h"
#include "world/CityLandmarks.h"
#include "world/CityView.h"

namespace sv {

namespace {

// Surfaces drawn on the ground or the pavement sit this far above it, clear of depth fighting.
constexpr float kDecalLift = 0.03f;
constexpr float kPavementWidth = 3.0f;
// Beyond a wrapping map's edge the ground goes on this far under a vehicle about to cross it.
constexpr float kSeamMargin = 30.0f;

const Color kGrass{0.36f, 0.56f, 0.27f, 1.0f};
const Color kGarden{0.40f, 0.60f, 0.30f, 1.0f};
const Color kYard{0.52f, 0.50f, 0.44f, 1.0f};
const Color kEarth{0.40f, 0.32f, 0.22f, 1.0f};
const Color kTarmac{0.23f, 0.23f, 0.25f, 1.0f};
const Color kPavement{0.68f, 0.68f, 0.66f, 1.0f};
const Color kKerb{0.56f, 0.56f, 0.54f, 1.0f};
const Color kConcrete{0.62f, 0.61f, 0.58f, 1.0f};
const Color kStone{0.50f, 0.47f, 0.42f, 1.0f};

/// `a` without `hole`: up to four rectangles.
std::vector<CityRect> Subtract(const CityRect& a, const CityRect& hole) {
  const CityRect h = a.Intersection(hole);
  if (h.Empty()) return {a};
  std::vector<CityRect> out;
  auto add = [&](CityRect r) {
    if (!r.Empty()) out.push_back(r);
  };
  add({{a.Min.x, a.Min.y}, {h.Min.x, a.Max.y}});
  add({{h.Max.x, a.Min.y}, {a.Max.x, a.Max.y}});
  add({{h.Min.x, a.Min.y}, {h.Max.x, h.Min.y}});
  add({{h.Min.x, h.Max.y}, {h.Max.x, a.Max.y}});
  return out;
}

std::vector<CityRect> SubtractAll(std::vector<CityRect> pieces, const std::vector<CityRect>& holes) {
  for (const CityRect& hole : holes) {
    std::vector<CityRect> next;
    for (const CityRect& p : pieces)
      for (const CityRect& q : Subtract(p, hole)) next.push_back(q);
    pieces = std::move(next);
  }
  return pieces;
}

class Builder {
 public:
  Builder(Scene& scene, const CityLayout& layout, CityObjects& out)
      : scene(scene), layout(layout), out(out), cells(layout), terrain(layout) {
    for (size_t i = 0; i < layout.Blocks.size(); ++i) blocks.Add(static_cast<int>(i), layout.Blocks[i].Area);
    for (size_t i = 0; i < layout.Roads.size(); ++i) streets.Add(static_cast<int>(i), layout.Roads[i].Area());
  }

  void Build(Transform* mapRoot) {
    out.Root = scene.CreateGameObject("City", mapRoot);
    // Built switched off, so every collider joins the physics world once, when it is switched on.
    out.Root->SetActive(false);
    root = &out.Root->GetTransform();
    roadLayer = Layers::NameToLayer("Road");
    wallLayer = Layers::NameToLayer("Buildings");
    HillSquares();
    Ground();
    Hills();
    Roads();
    for (const CityBlock& block : layout.Blocks) Block(block);
    CityLandmarks landmarks(scene, layout, cells, *root);
    for (const CityHospital& h : layout.Hospitals) out.HospitalBays.push_back(landmarks.Hospital(h, out.Colliders));
    for (const CityStation& s : layout.Stations) landmarks.Station(s, out.Colliders);
    for (const CityInterior& room : layout.Interiors) out.Interiors.push_back(landmarks.Interior(room, out.Colliders));
    out.Meshes += landmarks.Renderers();
    Waters();
    Bridges();
    Barriers();
    Lamps();
    Trees();
    cells.PackProps();
    SolidsToColliders();
    out.Meshes += cells.Emit(scene, *root);
    out.Cells = cells.PerSide() * cells.PerSide();
    out.HospitalBay = out.HospitalBays.empty() ? nullptr : out.HospitalBays.front();
    out.Water = out.Waters.empty() ? nullptr : out.Waters.front();
    out.Root->AddComponent<CityView>()->WrapPeriod = layout.Wraps ? layout.GroundSize : 0.0f;
    out.Root->SetActive(true);
  }

 private:
  /// The object holding the static colliders of one layer in the cell of `at`.
  GameObject& Holder(Vector2 at, int layer) {
    const int cell = cells.CellOf(at);
    GameObject*& go = holders[{cell, layer}];
    if (!go) {
      go = scene.CreateGameObject("Colliders " + std::to_string(cell) + (layer == wallLayer ? " walls" : " ground"), root);
      go->SetLayer(layer);
      // Buildings and barriers: a crash into them with a patient aboard costs the patient time.
      if (layer == wallLayer) go->SetTag("Building");
    }
    return *go;
  }

  /// A box that joins its cell's one triangle mesh of that layer: thousands of buildings and kerbs
  /// collide as a few hundred meshes rather than as thousands of shapes the physics walks every step.
  void Solid(Vector2 at, int layer, Vector3 centre, Vector3 size) {
    Soup& soup = soups[{cells.CellOf(at), layer}];
    const Vector3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
    const auto base = static_cast<int>(soup.vertices.size());
    for (int i = 0; i < 8; ++i)
      soup.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    // Top and four sides (nothing reaches a box from below the ground).
    static const int faces[][4] = {{2, 6, 7, 3}, {0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0}, {1, 3, 7, 5}};
    for (const auto& f : faces)
      soup.triangles.insert(soup.triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
  }

  void SolidsToColliders() {
    for (auto& [key, soup] : soups) {
      GameObject& holder = Holder(cells.Area(key.first).Center(), key.second);
      soup.vertices.shrink_to_fit();
      soup.triangles.shrink_to_fit();
      holder.AddComponent<MeshCollider>()->SetMesh(std::move(soup.vertices), std::move(soup.triangles));
      ++out.Colliders;
    }
    soups.clear();
  }

  /// The square each hill's ground covers, in the map (a hill reaching over a wrapping map's edge also
  /// rises inside the opposite edge).
  void HillSquares() {
    const CityRect map = layout.Bounds();
    for (size_t i = 0; i < layout.Hills.size(); ++i) {
      const CityHill& hill = layout.Hills[i];
      const CityRect square = CityRect::Around(hill.Center, {2.0f * hill.Radius, 2.0f * hill.Radius});
      for (Vector2 shift : Images(square)) {
        const CityRect image{square.Min + shift, square.Max + shift};
        const CityRect inside = image.Intersection(map);
        if (!inside.Empty()) hillSquares.push_back({i, image, inside});
      }
    }
  }

  /// The shifts under which `area` (which may reach over the edge) shows inside a wrapping map.
  std::vector<Vector2> Images(const CityRect& area) const {
    if (!layout.Wraps) return {Vector2{}};
    std::vector<Vector2> out;
    const float s = layout.GroundSize;
    for (float dx : {0.0f, -s, s})
      for (float dz : {0.0f, -s, s})
        if (!CityRect{area.Min + Vector2{dx, dz}, area.Max + Vector2{dx, dz}}.Intersection(layout.Bounds()).Empty())
          out.push_back({dx, dz});
    return out;
  }

  /// The ground slabs of every cell round the water basins and the hills; their sides are the banks.
  void Ground() {
    float depth = 3.0f;
    for (const CityWater& w : layout.Waters) depth = std::max(depth, w.Depth);
    const float thickness = depth + 1.0f;
    std::vector<CityRect> holes;
    for (const CityWater& w : layout.Waters) holes.push_back(w.Area);
    for (const HillSquare& hs : hillSquares) holes.push_back(hs.Inside);
    // Under the town the ground is tarmac: seen from afar the road decals lose to the ground in the
    // depth buffer, and then grey meets grey instead of grass.
    CityRect town{{0, 0}, {0, 0}};
    bool first = true;
    for (const CityBlock& b : layout.Blocks) {
      if (b.District == CityDistrict::Countryside) continue;
      town = first ? b.Area : CityRect{Vector2::Min(town.Min, b.Area.Min), Vector2::Max(town.Max, b.Area.Max)};
      first = false;
    }
    const float h = layout.HalfSize();
    for (int c = 0; c < cells.PerSide() * cells.PerSide(); ++c) {
      for (const CityRect& piece : SubtractAll({cells.Area(c)}, holes)) {
        for (const CityRect& part : Subtract(piece, town))
          cells.Batch(piece.Center(), CityMaterial::Plain)
              .AddBox({part.Center().x, -thickness * 0.5f, part.Center().y}, {part.Size().x, thickness, part.Size().y},
                      kGrass, kEarth);
        const CityRect paved = piece.Intersection(town);
        if (!first && !paved.Empty())
          cells.Batch(piece.Center(), CityMaterial::Plain)
              .AddBox({paved.Center().x, -thickness * 0.5f, paved.Center().y}, {paved.Size().x, thickness, paved.Size().y},
                      kTarmac, kEarth);
        // A vehicle's wheels reach over a wrapping map's edge before the vehicle is moved across it.
        CityRect solid = piece;
        if (layout.Wraps) {
          if (solid.Min.x <= -h + 0.01f) solid.Min.x -= kSeamMargin;
          if (solid.Max.x >= h - 0.01f) solid.Max.x += kSeamMargin;
          if (solid.Min.y <= -h + 0.01f) solid.Min.y -= kSeamMargin;
          if (solid.Max.y >= h - 0.01f) solid.Max.y += kSeamMargin;
        }
        Solid(piece.Center(), roadLayer, {solid.Center().x, -thickness * 0.5f, solid.Center().y},
              {solid.Size().x, thickness, solid.Size().y});
      }
    }
  }

  /// Each hill's ground is a grid, drawn inside the map and colliding over the whole hill.
  void Hills() {
    const float top = std::max(1.0f, terrain.MaxHeight());
    for (const HillSquare& hs : hillSquares) {
      const CityHill& hill = layout.Hills[hs.Hill];
      // The bells are smooth: a grid of 20 m or so keeps within centimetres of them.
      const float step = std::clamp(hill.Radius / 12.0f, 8.0f, 20.0f);
      // Only the hills that reach this square matter to its heights (usually just its own).
      CityLayout near;
      near.GroundSize = layout.GroundSize;
      near.Wraps = layout.Wraps;
      for (const CityHill& other : layout.Hills)
        if (layout.DistanceOnMap(hs.Image, other.Center) < other.Radius) near.Hills.push_back(other);
      const CityTerrain local(near);
      auto height = [&](float x, float z) { return local.HeightAt({x, z}); };
      auto shade = [&](float, float, float y) {
        const float k = std::clamp(y / top, 0.0f, 1.0f);
        return Color(kGrass.r + 0.06f * k, kGrass.g + 0.05f * k, kGrass.b - 0.02f * k);
      };
      auto cellsAcross = [&](float metres) { return std::max(1, static_cast<int>(std::ceil(metres / step))); };
      const CityRect in = hs.Inside, whole = hs.Image;
      cells.Batch(in.Center(), CityMaterial::Plain)
          .AddTerrain(in, cellsAcross(in.Size().x), cellsAcross(in.Size().y), height, shade);
      // The collider covers the whole hill, over the edge too, for the wheels about to cross it.
      CityMeshBatch solid;
      solid.AddTerrain(whole, cellsAcross(whole.Size().x), cellsAcross(whole.Size().y), height, shade);
      Soup& soup = soups[{cells.CellOf(hs.Inside.Center()), roadLayer}];
      const auto base = static_cast<int>(soup.vertices.size());
      const std::vector<Vector3> positions = solid.Positions();
      soup.vertices.insert(soup.vertices.end(), positions.begin(), positions.end());
      for (uint32_t i : solid.Indices()) soup.triangles.push_back(base + static_cast<int>(i));
    }
  }

  void Roads() {
    for (const CityRoad& r : layout.Roads) {
      const bool town = r.Speed != RoadSpeedClass::Street || InTown(r.Center);
      if (r.AlongX) {
        cells.Batch(r.Center, CityMaterial::RoadsEastWest).AddQuad({-r.Center.y, kDecalLift, r.Center.x}, r.Width, r.Length, Color::white());
      } else {
        cells.Batch(r.Center, CityMaterial::RoadsNorthSouth).AddQuad({r.Center.x, kDecalLift, r.Center.y}, r.Width, r.Length, Color::white());
      }
      // A zebra crossing at each end of a town street, a little way back from the junction.
      constexpr float crossing = 3.0f;
      const float back = r.Length * 0.5f - crossing * 0.5f - 1.0f;
      if (!town || back <= crossing * 2.0f || OverWater(r.Area())) continue;
      for (float end : {-back, back}) {
        const Vector2 at = r.AlongX ? Vector2{r.Center.x + end, r.Center.y} : Vector2{r.Center.x, r.Center.y + end};
        if (r.AlongX)
          cells.Batch(at, CityMaterial::Crossings).AddQuad({at.x, 2.0f * kDecalLift, at.y}, crossing, r.Width, Color::white(), true);
        else
          cells.Batch(at, CityMaterial::Crossings).AddQuad({at.x, 2.0f * kDecalLift, at.y}, r.Width, crossing, Color::white());
      }
    }
    for (const CityJunction& j : layout.Junctions)
      cells.Batch(j.Center, CityMaterial::Plain).AddQuad({j.Center.x, kDecalLift, j.Center.y}, j.Size, j.Size, kTarmac);
  }

  bool InTown(Vector2 p) const {
    for (const CityBlock& b : layout.Blocks)
      if (b.District != CityDistrict::Countryside && b.Area.Grown(20.0f).Contains(p)) return true;
    return false;
  }

  bool OverWater(const CityRect& area) const {
    for (const CityWater& w : layout.Waters)
      if (area.Overlaps(w.Area)) return true;
    return false;
  }

  std::vector<CityRect> WaterAreas() const {
    std::vector<CityRect> out;
    for (const CityWater& w : layout.Waters) out.push_back(w.Area);
    return out;
  }

  void Block(const CityBlock& block) {
    const float kerb = layout.KerbHeight;
    const std::vector<CityRect> waters = WaterAreas();
    for (const CityRect& piece : SubtractAll({block.Area}, waters)) {
      const Vector2 c = piece.Center(), size = piece.Size();
      CityMeshBatch& plain = cells.Batch(c, CityMaterial::Plain);
      if (kerb > 0.0f) {
        plain.AddBox({c.x, kerb * 0.5f, c.y}, {size.x, kerb, size.y}, kPavement, kKerb);
        Solid(c, roadLayer, {c.x, kerb * 0.5f, c.y}, {size.x, kerb, size.y});
      } else {
        plain.AddQuad({c.x, kDecalLift, c.y}, size.x, size.y, kPavement);
      }
    }
    // Lawns, gardens and yards inside the pavement.
    const bool green = block.BlockKind == CityBlock::Kind::Park || block.BlockKind == CityBlock::Kind::Hospital ||
                       block.District == CityDistrict::Residential;
    const bool yard = block.District == CityDistrict::Countryside || block.District == CityDistrict::Industrial;
    if (green || yard) {
      const CityRect inner = block.Area.Grown(-kPavementWidth);
      if (!inner.Empty())
        for (const CityRect& piece : SubtractAll({inner}, waters))
          cells.Batch(piece.Center(), CityMaterial::Plain)
              .AddQuad({piece.Center().x, kerb + kDecalLift, piece.Center().y}, piece.Size().x, piece.Size().y,
                       green ? (block.BlockKind == CityBlock::Kind::Park ? kGrass : kGarden) : kYard);
    }
    for (const CityBuilding& b : block.Buildings) {
      cells.AddBuilding(b, kerb);
      Solid(b.Center, wallLayer, {b.Center.x, kerb + b.Size.y * 0.5f, b.Center.y}, b.Size);
    }
  }

  void Waters() {
    const int waterLayer = Layers::NameToLayer("Water");
    for (size_t i = 0; i < layout.Waters.size(); ++i) {
      const CityWater& w = layout.Waters[i];
      const Vector2 c = w.Area.Center(), size = w.Area.Size();
      const Vector3 bed{c.x, -w.Depth - 0.5f, c.y};
      cells.Batch(c, CityMaterial::Plain).AddBox(bed, {size.x, 1.0f, size.y}, Color(0.22f, 0.24f, 0.18f), kEarth);
      Solid(c, roadLayer, bed, {size.x, 1.0f, size.y});
      cells.Batch(c, CityMaterial::Water).AddQuad({c.x, w.Level, c.y}, size.x, size.y, Color::white());
      GameObject* water = scene.CreateGameObject(w.Name.empty() ? "Water" : w.Name, root);
      water->SetLayer(waterLayer);
      water->SetTag("Water");
      // From the bed to a little above the surface: a vehicle on the bank stays dry.
      const float top = w.Level + 0.3f;
      auto* box = water->AddComponent<BoxCollider>();
      box->SetCenter({c.x, (top - w.Depth) * 0.5f, c.y});
      box->SetSize({size.x, top + w.Depth, size.y});
      box->SetIsTrigger(true);
      ++out.Colliders;
      out.Waters.push_back(water);
    }
  }

  /// A deck under every road and junction where it crosses water, its top level with the road.
  void Bridges() {
    auto deck = [&](const CityRect& area) {
      for (const CityWater& w : layout.Waters) {
        const CityRect over = area.Intersection(w.Area);
        if (over.Empty()) continue;
        const Vector2 c = over.Center(), size = over.Size();
        const Vector3 centre{c.x, -0.6f, c.y};
        cells.Batch(c, CityMaterial::Plain).AddBox(centre, {size.x, 1.2f, size.y}, kTarmac, kConcrete);
        Solid(c, roadLayer, centre, {size.x, 1.2f, size.y});
      }
    };
    for (const CityRoad& r : layout.Roads) deck(r.Area());
    for (const CityJunction& j : layout.Junctions) deck(j.Area());
  }

  void Barriers() {
    for (const CityBarrier& b : layout.Barriers) {
      // From under the deck or the ground, so no gap shows beneath a parapet.
      const Vector2 c = b.Area.Center(), size = b.Area.Size();
      const Vector3 centre{c.x, (b.Height - 1.0f) * 0.5f, c.y}, extent{size.x, b.Height + 1.0f, size.y};
      cells.Batch(c, CityMaterial::Plain).AddBox(centre, extent, b.Height > 2.0f ? kStone : kConcrete);
      Solid(c, wallLayer, centre, extent);
    }
  }

  /// The height a prop stands at: the pavement inside a block, the ground elsewhere.
  float SurfaceAt(Vector2 p) const {
    bool onBlock = false;
    blocks.Near(CityRect::Around(p, {0.1f, 0.1f}), [&](int id) {
      onBlock = onBlock || layout.Blocks[static_cast<size_t>(id)].Area.Contains(p);
    });
    return onBlock ? layout.KerbHeight : terrain.HeightAt(p);
  }

  void Lamps() {
    const Color pole{0.30f, 0.32f, 0.34f, 1.0f};
    constexpr float height = 6.0f;
    for (Vector2 p : layout.Lamps) {
      const float base = SurfaceAt(p);
      CityMeshBatch& poles = cells.Batch(p, CityMaterial::Props);
      poles.AddColumn({p.x, base, p.y}, {0.18f, height, 0.18f}, pole);
      // Which way the nearest road lies.
      Vector2 dir{0.0f, 0.0f};
      float best = 1e9f;
      streets.Near(CityRect::Around(p, {40.0f, 40.0f}), [&](int id) {
        const CityRoad& r = layout.Roads[static_cast<size_t>(id)];
        const float across = r.AlongX ? r.Center.y - p.y : r.Center.x - p.x;
        const float along = r.AlongX ? p.x - r.Center.x : p.y - r.Center.y;
        if (std::abs(along) > r.Length * 0.5f || std::abs(across) > best) return;
        best = std::abs(across);
        dir = r.AlongX ? Vector2{0.0f, across > 0.0f ? 1.0f : -1.0f} : Vector2{across > 0.0f ? 1.0f : -1.0f, 0.0f};
      });
      // A lantern on top, leaning out over the road.
      cells.Batch(p, CityMaterial::LampHeads)
          .AddBox({p.x + dir.x * 0.35f, base + height + 0.1f, p.y + dir.y * 0.35f}, {0.5f, 0.25f, 0.5f}, Color::white());
    }
  }

  void Trees() {
    // Few faces each: thousands of them stand in view along the country roads.
    static const std::shared_ptr<Mesh> crown = Mesh::Sphere(0.5f, 5, 3);
    for (size_t i = 0; i < layout.Trees.size(); ++i) {
      const Vector2 p = layout.Trees[i];
      const float base = SurfaceAt(p);
      // Sizes and greens vary by index, so the same layout always grows the same trees.
      const float k = static_cast<float>((i * 7919u) % 13u) / 12.0f;
      const float tall = 2.4f + k * 1.4f, width = 3.2f + k * 1.6f;
      CityMeshBatch& batch = cells.Batch(p, CityMaterial::Props);
      batch.AddColumn({p.x, base, p.y}, {0.35f, tall, 0.35f}, Color(0.36f, 0.25f, 0.16f));
      const Color leaves(0.16f + 0.08f * k, 0.40f + 0.10f * k, 0.14f);
      batch.Add(*crown, {p.x, base + tall + width * 0.35f, p.y}, {width, width * 1.1f, width}, leaves);
    }
  }

  struct HillSquare {
    size_t Hill;
    CityRect Image;   ///< The whole square round the hill, where it stands (maybe over the edge).
    CityRect Inside;  ///< The part of it inside the map.
  };

  Scene& scene;
  const CityLayout& layout;
  CityObjects& out;
  CityCells cells;
  CityTerrain terrain;
  MapAreaIndex blocks, streets;
  std::vector<HillSquare> hillSquares;
  std::map<std::pair<int, int>, GameObject*> holders;
  struct Soup {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
  };
  std::map<std::pair<int, int>, Soup> soups;
  Transform* root = nullptr;
  int roadLayer = -1;
  int wallLayer = -1;
};

}  // namespace

CityObjects BuildCity(Scene& scene, const CityLayout& layout, Transform* mapRoot) {
  CityObjects out;
  Builder(scene, layout, out).Build(mapRoot);
  return out;
}

std::optional<CityObjects> BuildCityFromFile(Scene& scene, const std::filesystem::path& file, Transform* mapRoot) {
  const CityLayoutLoad load = LoadCityLayoutFile(file);
  if (!load.Ok() || !load.Layout) return std::nullopt;
  return BuildCity(scene, *load.Layout, mapRoot);
}

}  // namespace sv
