#include "world/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "world/CityMeshBatch.h"

namespace sv {

namespace {

// Surfaces drawn on the ground or the pavement sit this far above it, clear of depth fighting.
constexpr float kDecalLift = 0.03f;
constexpr float kPavementWidth = 3.0f;

struct Palette {
  std::shared_ptr<Material> plain = Material::VertexColors();
  std::shared_ptr<Material> road;
  std::shared_ptr<Material> asphalt;
  std::shared_ptr<Material> buildings;
  std::shared_ptr<Material> hospital;
  std::shared_ptr<Material> cross = Material::Emissive({0.86f, 0.06f, 0.08f, 1.0f});
  std::shared_ptr<Material> bay;
  std::shared_ptr<Material> zebra;
  std::shared_ptr<Material> water;
  std::shared_ptr<Material> glass = Material::Flat({0.12f, 0.16f, 0.22f, 1.0f});
  std::shared_ptr<Material> lampHead = Material::Emissive({1.0f, 0.93f, 0.72f, 1.0f});

  Palette() {
    const Color tarmac{0.23f, 0.23f, 0.25f, 1.0f};
    road = Material::Flat(tarmac);
    road->pattern = Material::Pattern::RoadMarkings;
    road->patternColor = {0.92f, 0.92f, 0.88f, 1.0f};
    road->patternScale = 6.0f;
    asphalt = Material::Flat(tarmac);
    buildings = Material::VertexColors();
    buildings->pattern = Material::Pattern::Windows;
    buildings->patternColor = {1.0f, 0.88f, 0.58f, 1.0f};
    buildings->patternScale = 3.2f;
    buildings->patternAmount = 0.22f;
    hospital = Material::Flat({0.95f, 0.95f, 0.94f, 1.0f});
    hospital->pattern = Material::Pattern::Windows;
    hospital->patternColor = {0.70f, 0.86f, 1.0f, 1.0f};
    hospital->patternScale = 3.2f;
    hospital->patternAmount = 0.45f;
    // A little light of its own keeps the hospital white on its shaded sides too.
    hospital->emissive = {0.28f, 0.28f, 0.28f, 1.0f};
    zebra = Material::Flat(tarmac);
    zebra->pattern = Material::Pattern::Stripes;
    zebra->patternColor = {0.92f, 0.92f, 0.88f, 1.0f};
    zebra->patternScale = 6.0f;
    bay = Material::Flat(tarmac);
    bay->pattern = Material::Pattern::Stripes;
    bay->patternColor = {0.96f, 0.80f, 0.10f, 1.0f};
    bay->patternScale = 7.0f;
    water = Material::Flat({0.16f, 0.38f, 0.56f, 0.82f});
  }
};

const Color kGrass{0.36f, 0.56f, 0.27f, 1.0f};
const Color kEarth{0.40f, 0.32f, 0.22f, 1.0f};
const Color kTarmac{0.23f, 0.23f, 0.25f, 1.0f};
const Color kPavement{0.68f, 0.68f, 0.66f, 1.0f};
const Color kKerb{0.56f, 0.56f, 0.54f, 1.0f};

class Builder {
 public:
  Builder(Scene& scene, const CityLayout& layout, CityObjects& out)
      : scene(scene), layout(layout), out(out) {}

  void Build(Transform* mapRoot) {
    out.Root = scene.CreateGameObject("City", mapRoot);
    root = &out.Root->GetTransform();
    road = Layers::NameToLayer("Road");
    BuildGround();
    BuildRoads();
    for (size_t i = 0; i < layout.Blocks.size(); ++i) BuildBlock(layout.Blocks[i], static_cast<int>(i));
    BuildHospital();
    BuildWater();
    BuildLamps();
    BuildTrees();
    BuildHills();
  }

 private:
  GameObject* Object(const std::string& name, int layer, Transform* parent = nullptr) {
    GameObject* go = scene.CreateGameObject(name, parent ? parent : root);
    if (layer >= 0) go->SetLayer(layer);
    return go;
  }

  void Draw(GameObject& go, CityMeshBatch& batch, const std::shared_ptr<Material>& material) {
    if (batch.Empty()) return;
    go.AddComponent<MeshRenderer>(batch.Take(), material);
    ++out.MeshRenderers;
  }

  BoxCollider* Box(GameObject& go, Vector3 centre, Vector3 size, bool trigger = false) {
    auto* box = go.AddComponent<BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    ++out.Colliders;
    return box;
  }

  /// The ground square as up to four slabs around the river's basin; their sides are its banks.
  void BuildGround() {
    GameObject* ground = Object("Ground", road);
    const float h = layout.GroundSize * 0.5f;
    const float thickness = layout.Water.Depth + 1.0f;
    const CityRect w = layout.Water.Area;
    const CityRect pieces[] = {
        {{-h, -h}, {w.Min.x, h}},
        {{w.Max.x, -h}, {h, h}},
        {{w.Min.x, -h}, {w.Max.x, w.Min.y}},
        {{w.Min.x, w.Max.y}, {w.Max.x, h}},
    };
    // Under the town the ground is tarmac: seen from afar the road decals lose to the ground in the
    // depth buffer, and then grey meets grey instead of grass.
    const CityRect town = TownArea();
    CityMeshBatch batch;
    auto slab = [&](const CityRect& r, Color top) {
      const Vector2 size = r.Size(), c = r.Center();
      batch.AddBox({c.x, -thickness * 0.5f, c.y}, {size.x, thickness, size.y}, top, kEarth);
    };
    for (const CityRect& piece : pieces) {
      const Vector2 size = piece.Size(), c = piece.Center();
      if (size.x <= 0.0f || size.y <= 0.0f) continue;
      Box(*ground, {c.x, -thickness * 0.5f, c.y}, {size.x, thickness, size.y});
      for (const CityRect& part : Subtract(piece, town)) slab(part, kGrass);
    }
    // The river keeps its basin even where a layout runs it into town.
    if (town.Min.x < town.Max.x && town.Min.y < town.Max.y)
      for (const CityRect& part : Subtract(town, w)) slab(part, kTarmac);
    Draw(*ground, batch, palette.plain);
  }

  /// The rectangle around every road and junction.
  CityRect TownArea() const {
    CityRect r{{0, 0}, {0, 0}};
    bool first = true;
    auto grow = [&](Vector2 c, Vector2 half) {
      const CityRect e{c - half, c + half};
      if (first) r = e;
      r.Min = {std::min(r.Min.x, e.Min.x), std::min(r.Min.y, e.Min.y)};
      r.Max = {std::max(r.Max.x, e.Max.x), std::max(r.Max.y, e.Max.y)};
      first = false;
    };
    for (const CityRoad& road : layout.Roads)
      grow(road.Center, road.AlongX ? Vector2{road.Length * 0.5f, road.Width * 0.5f}
                                    : Vector2{road.Width * 0.5f, road.Length * 0.5f});
    for (const CityJunction& j : layout.Junctions) grow(j.Center, {j.Size * 0.5f, j.Size * 0.5f});
    return r;
  }

  /// `a` without `hole`: up to four rectangles.
  static std::vector<CityRect> Subtract(const CityRect& a, const CityRect& hole) {
    const CityRect h{{std::max(a.Min.x, hole.Min.x), std::max(a.Min.y, hole.Min.y)},
                     {std::min(a.Max.x, hole.Max.x), std::min(a.Max.y, hole.Max.y)}};
    if (h.Min.x >= h.Max.x || h.Min.y >= h.Max.y) return {a};
    std::vector<CityRect> out;
    auto add = [&](CityRect r) {
      if (r.Min.x < r.Max.x && r.Min.y < r.Max.y) out.push_back(r);
    };
    add({{a.Min.x, a.Min.y}, {h.Min.x, a.Max.y}});
    add({{h.Max.x, a.Min.y}, {a.Max.x, a.Max.y}});
    add({{h.Min.x, a.Min.y}, {h.Max.x, h.Min.y}});
    add({{h.Min.x, h.Max.y}, {h.Max.x, a.Max.y}});
    return out;
  }

  void BuildRoads() {
    GameObject* roads = Object("Roads", road);
    // The marking pattern dashes along the object's z, so east-west roads live in a frame turned a
    // quarter turn: local (x, z) = world (-z, x).
    GameObject* northSouth = Object("RoadsNorthSouth", road, &roads->GetTransform());
    GameObject* eastWest = Object("RoadsEastWest", road, &roads->GetTransform());
    eastWest->GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    CityMeshBatch ns, ew, junctions, nsCrossings, ewCrossings;
    // A zebra crossing at each end of each stretch, a little way back from the junction.
    constexpr float crossing = 3.0f;
    for (const CityRoad& r : layout.Roads) {
      const float back = r.Length * 0.5f - crossing * 0.5f - 1.0f;
      if (r.AlongX) {
        ew.AddQuad({-r.Center.y, kDecalLift, r.Center.x}, r.Width, r.Length, Color::white());
        for (float end : {-back, back})
          if (back > crossing)
            ewCrossings.AddQuad({-r.Center.y, 2.0f * kDecalLift, r.Center.x + end}, r.Width, crossing,
                                Color::white());
      } else {
        ns.AddQuad({r.Center.x, kDecalLift, r.Center.y}, r.Width, r.Length, Color::white());
        for (float end : {-back, back})
          if (back > crossing)
            nsCrossings.AddQuad({r.Center.x, 2.0f * kDecalLift, r.Center.y + end}, r.Width, crossing,
                                Color::white());
      }
    }
    GameObject* nsZebra = Object("CrossingsNorthSouth", road, &northSouth->GetTransform());
    GameObject* ewZebra = Object("CrossingsEastWest", road, &eastWest->GetTransform());
    Draw(*nsZebra, nsCrossings, palette.zebra);
    Draw(*ewZebra, ewCrossings, palette.zebra);
    for (const CityJunction& j : layout.Junctions)
      junctions.AddQuad({j.Center.x, kDecalLift, j.Center.y}, j.Size, j.Size, Color::white());
    Draw(*northSouth, ns, palette.road);
    Draw(*eastWest, ew, palette.road);
    Draw(*roads, junctions, palette.asphalt);
  }

  void BuildBlock(const CityBlock& block, int index) {
    GameObject* go = Object("Block" + std::to_string(index), road);
    const float kerb = layout.KerbHeight;
    const Vector2 c = block.Area.Center(), size = block.Area.Size();
    CityMeshBatch pavement;
    if (kerb > 0.0f) {
      pavement.AddBox({c.x, kerb * 0.5f, c.y}, {size.x, kerb, size.y}, kPavement, kKerb);
      Box(*go, {c.x, kerb * 0.5f, c.y}, {size.x, kerb, size.y});
    } else {
      pavement.AddQuad({c.x, kDecalLift, c.y}, size.x, size.y, kPavement);
    }
    if (block.BlockKind != CityBlock::Kind::Buildings) {
      const float inset = 2.0f * kPavementWidth;
      if (size.x > inset && size.y > inset)
        pavement.AddQuad({c.x, kerb + kDecalLift, c.y}, size.x - inset, size.y - inset, kGrass);
    }
    Draw(*go, pavement, palette.plain);
    if (block.Buildings.empty()) return;

    GameObject* buildings = Object("Buildings", Layers::NameToLayer("Buildings"), &go->GetTransform());
    CityMeshBatch walls;
    for (const CityBuilding& b : block.Buildings) {
      const Vector3 centre{b.Center.x, kerb + b.Size.y * 0.5f, b.Center.y};
      const Color roof(b.Tint.r * 0.7f, b.Tint.g * 0.7f, b.Tint.b * 0.7f);
      walls.AddBox(centre, b.Size, roof, b.Tint);
      Box(*buildings, centre, b.Size);
    }
    Draw(*buildings, walls, palette.buildings);
  }

  void BuildHospital() {
    const CityHospital& h = layout.Hospital;
    const float kerb = layout.KerbHeight;
    GameObject* hospital = Object("Hospital", Layers::NameToLayer("Buildings"));
    const Vector3 centre{h.Center.x, kerb + h.Size.y * 0.5f, h.Center.y};
    CityMeshBatch body, crosses;
    body.AddBox(centre, h.Size, Color(0.84f, 0.84f, 0.84f), Color::white());
    Box(*hospital, centre, h.Size);

    // The face towards the bay carries the entrance, a canopy and the big red cross.
    const Vector2 bay = h.Bay.Center();
    const float dx = bay.x - h.Center.x, dz = bay.y - h.Center.y;
    const bool facesX = std::abs(dx) >= std::abs(dz);
    const float sign = (facesX ? dx : dz) >= 0.0f ? 1.0f : -1.0f;
    const float faceOffset = (facesX ? h.Size.x : h.Size.z) * 0.5f;
    auto onFace = [&](float out, float along, float y) {
      return facesX ? Vector3{h.Center.x + sign * (faceOffset + out), y, h.Center.y + along}
                    : Vector3{h.Center.x + along, y, h.Center.y + sign * (faceOffset + out)};
    };
    auto faceSize = [&](float thick, float across, float tall) {
      return facesX ? Vector3{thick, tall, across} : Vector3{across, tall, thick};
    };
    const float crossY = kerb + h.Size.y - 4.5f;
    crosses.AddBox(onFace(0.12f, 0.0f, crossY), faceSize(0.25f, 1.8f, 6.0f), Color::white());
    crosses.AddBox(onFace(0.12f, 0.0f, crossY), faceSize(0.25f, 6.0f, 1.8f), Color::white());
    const float roofY = kerb + h.Size.y + 0.06f;
    crosses.AddBox({h.Center.x, roofY, h.Center.y}, {9.0f, 0.1f, 2.6f}, Color::white());
    crosses.AddBox({h.Center.x, roofY, h.Center.y}, {2.6f, 0.1f, 9.0f}, Color::white());
    const float canopyY = kerb + 4.2f;
    body.AddBox(onFace(2.5f, 0.0f, canopyY), faceSize(5.0f, 12.0f, 0.35f), Color::white());
    for (float along : {-5.6f, 5.6f})
      body.AddBox(onFace(4.7f, along, kerb + canopyY * 0.5f), faceSize(0.3f, 0.3f, canopyY), Color::white());
    // The doors: dark glass under the canopy.
    CityMeshBatch doors;
    doors.AddBox(onFace(0.05f, 0.0f, kerb + 1.3f), faceSize(0.1f, 5.0f, 2.6f), Color::white());
    Draw(*hospital, body, palette.hospital);
    GameObject* marks = Object("HospitalCross", Layers::NameToLayer("Buildings"), &hospital->GetTransform());
    Draw(*marks, crosses, palette.cross);
    GameObject* entrance =
        Object("HospitalEntrance", Layers::NameToLayer("Buildings"), &hospital->GetTransform());
    Draw(*entrance, doors, palette.glass);

    // The drop-off bay: hatched yellow on tarmac inside a white frame, and its trigger volume.
    GameObject* bayObject = Object("HospitalBay", road, &hospital->GetTransform());
    const Vector2 size = h.Bay.Size();
    CityMeshBatch hatch, frame;
    // Above the block's lawn, which is itself a decal on the pavement.
    hatch.AddQuad({bay.x, kerb + 2.0f * kDecalLift, bay.y}, size.x, size.y, Color::white());
    const float line = 0.3f, y = kerb + 3.0f * kDecalLift;
    frame.AddQuad({bay.x, y, h.Bay.Min.y + line * 0.5f}, size.x, line, Color::white());
    frame.AddQuad({bay.x, y, h.Bay.Max.y - line * 0.5f}, size.x, line, Color::white());
    frame.AddQuad({h.Bay.Min.x + line * 0.5f, y, bay.y}, line, size.y, Color::white());
    frame.AddQuad({h.Bay.Max.x - line * 0.5f, y, bay.y}, line, size.y, Color::white());
    Draw(*bayObject, hatch, palette.bay);
    GameObject* frameObject = Object("HospitalBayFrame", road, &bayObject->GetTransform());
    Draw(*frameObject, frame, palette.plain);

    GameObject* trigger =
        Object("HospitalDropOff", Layers::NameToLayer("Trigger"), &bayObject->GetTransform());
    trigger->SetTag("Hospital");
    trigger->GetTransform().SetPosition({bay.x, kerb, bay.y});
    Box(*trigger, {0.0f, 1.5f, 0.0f}, {size.x, 3.0f, size.y}, true);
    out.HospitalBay = trigger;
  }

  void BuildWater() {
    const CityWater& w = layout.Water;
    const Vector2 c = w.Area.Center(), size = w.Area.Size();
    GameObject* bed = Object("RiverBed", road);
    CityMeshBatch bedMesh;
    const Vector3 bedCentre{c.x, -w.Depth - 0.5f, c.y};
    bedMesh.AddBox(bedCentre, {size.x, 1.0f, size.y}, Color(0.22f, 0.24f, 0.18f), kEarth);
    Box(*bed, bedCentre, {size.x, 1.0f, size.y});
    Draw(*bed, bedMesh, palette.plain);

    GameObject* water = Object("River", Layers::NameToLayer("Water"));
    water->SetTag("Water");
    CityMeshBatch surface;
    surface.AddQuad({c.x, w.Level, c.y}, size.x, size.y, Color::white());
    Draw(*water, surface, palette.water);
    // From the bed to a little above the surface: a vehicle on the bank stays dry.
    const float top = w.Level + 0.3f;
    Box(*water, {c.x, (top - w.Depth) * 0.5f, c.y}, {size.x, top + w.Depth, size.y}, true);
    out.Water = water;
  }

  /// The pavement height under a point: the kerb inside a block, the ground elsewhere.
  float SurfaceAt(Vector2 p) const {
    for (const CityBlock& b : layout.Blocks)
      if (b.Area.Contains(p)) return layout.KerbHeight;
    return 0.0f;
  }

  void BuildLamps() {
    if (layout.Lamps.empty()) return;
    GameObject* lamps = Object("StreetLamps", Layers::NameToLayer("Props"));
    CityMeshBatch poles, heads;
    const Color pole{0.30f, 0.32f, 0.34f, 1.0f};
    constexpr float height = 6.0f;
    for (Vector2 p : layout.Lamps) {
      const float base = SurfaceAt(p);
      poles.AddBox({p.x, base + height * 0.5f, p.y}, {0.18f, height, 0.18f}, pole);
      // The arm reaches out over the nearest road.
      Vector2 dir{0.0f, 0.0f};
      float best = 1e9f;
      for (const CityRoad& r : layout.Roads) {
        const float across = r.AlongX ? r.Center.y - p.y : r.Center.x - p.x;
        const float along = r.AlongX ? p.x - r.Center.x : p.y - r.Center.y;
        if (std::abs(along) > r.Length * 0.5f || std::abs(across) > best) continue;
        best = std::abs(across);
        dir = r.AlongX ? Vector2{0.0f, across > 0.0f ? 1.0f : -1.0f}
                       : Vector2{across > 0.0f ? 1.0f : -1.0f, 0.0f};
      }
      const Vector3 arm{p.x + dir.x * 0.7f, base + height - 0.1f, p.y + dir.y * 0.7f};
      poles.AddBox(arm, {dir.x != 0.0f ? 1.4f : 0.12f, 0.12f, dir.y != 0.0f ? 1.4f : 0.12f}, pole);
      heads.AddBox({p.x + dir.x * 1.3f, base + height - 0.25f, p.y + dir.y * 1.3f}, {0.55f, 0.18f, 0.55f},
                   Color::white());
    }
    Draw(*lamps, poles, palette.plain);
    GameObject* glow = Object("StreetLampHeads", Layers::NameToLayer("Props"), &lamps->GetTransform());
    Draw(*glow, heads, palette.lampHead);
  }

  void BuildTrees() {
    if (layout.Trees.empty()) return;
    GameObject* trees = Object("Trees", Layers::NameToLayer("Props"));
    static const std::shared_ptr<Mesh> trunk = Mesh::Cylinder(0.5f, 1.0f, 8);
    static const std::shared_ptr<Mesh> crown = Mesh::Sphere(0.5f, 10, 6);
    CityMeshBatch batch;
    for (size_t i = 0; i < layout.Trees.size(); ++i) {
      const Vector2 p = layout.Trees[i];
      const float base = SurfaceAt(p);
      // Sizes and greens vary by index, so the same layout always grows the same trees.
      const float k = static_cast<float>((i * 7919u) % 13u) / 12.0f;
      const float tall = 2.4f + k * 1.4f, width = 3.2f + k * 1.6f;
      batch.Add(*trunk, {p.x, base + tall * 0.5f, p.y}, {0.35f, tall, 0.35f}, Color(0.36f, 0.25f, 0.16f));
      const Color leaves(0.16f + 0.08f * k, 0.40f + 0.10f * k, 0.14f);
      batch.Add(*crown, {p.x, base + tall + width * 0.35f, p.y}, {width, width * 1.1f, width}, leaves);
    }
    Draw(*trees, batch, palette.plain);
  }

  /// Each hill is a sphere cap: its collider the whole sphere (mostly underground), its mesh a grid over
  /// the cap's circle that dips just below the ground at the rim.
  void BuildHills() {
    if (layout.Hills.empty()) return;
    GameObject* hills = Object("Hills", road);
    CityMeshBatch batch;
    constexpr int cells = 24;
    for (const CityHill& hill : layout.Hills) {
      const float r = hill.Radius, h = hill.Height;
      const float sphere = (r * r + h * h) / (2.0f * h);
      const float centreY = h - sphere;
      Mesh grid;
      auto height = [&](float x, float z) {
        const float d2 = x * x + z * z;
        return d2 < sphere * sphere ? std::max(-1.0f, centreY + std::sqrt(sphere * sphere - d2)) : -1.0f;
      };
      for (int iz = 0; iz <= cells; ++iz) {
        for (int ix = 0; ix <= cells; ++ix) {
          const float x = -r + 2.0f * r * static_cast<float>(ix) / cells;
          const float z = -r + 2.0f * r * static_cast<float>(iz) / cells;
          const float y = height(x, z);
          grid.positions.push_back({x, y, z});
          grid.normals.push_back(y > -1.0f ? Vector3(x, y - centreY, z).Normalized() : Vector3::up());
        }
      }
      // Same winding as the renderer's up-facing plane: (x0, z0), (x0, z1), (x1, z1), (x1, z0).
      for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
          const auto a = static_cast<uint32_t>(iz * (cells + 1) + ix);
          const uint32_t b = a + static_cast<uint32_t>(cells + 1);
          grid.indices.insert(grid.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
      }
      batch.Add(grid, {hill.Center.x, 0.0f, hill.Center.y}, Vector3::one(), Color(0.33f, 0.52f, 0.26f));
      auto* collider = hills->AddComponent<SphereCollider>();
      collider->SetCenter({hill.Center.x, centreY, hill.Center.y});
      collider->SetRadius(sphere);
      ++out.Colliders;
    }
    Draw(*hills, batch, palette.plain);
  }

  Scene& scene;
  const CityLayout& layout;
  CityObjects& out;
  Palette palette;
  Transform* root = nullptr;
  int road = -1;
};

}  // namespace

CityObjects BuildCity(Scene& scene, const CityLayout& layout, Transform* mapRoot) {
  CityObjects out;
  Builder(scene, layout, out).Build(mapRoot);
  return out;
}

std::optional<CityObjects> BuildCityFromFile(Scene& scene, const std::filesystem::path& file,
                                             Transform* mapRoot) {
  const CityLayoutLoad load = LoadCityLayoutFile(file);
  if (!load.Ok() || !load.Layout) return std::nullopt;
  return BuildCity(scene, *load.Layout, mapRoot);
}

}  // namespace sv
