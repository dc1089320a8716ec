// sirenvale-citygen: lays out one of the game's maps from its seed and writes its three content files
// (the layout, the road graph and the named places), a picture of it, or a 3D preview. The same seed
// always writes the same files.
//
//   sirenvale-citygen --map Wrenfield --out-dir content/maps
//   sirenvale-citygen --map Harbourside --seed 21 --out-dir content/maps
//   sirenvale-citygen --map Wrenfield --picture wrenfield.png --width 2048 [--area -700,-700,700,700]
//   sirenvale-citygen --map Wrenfield --cut -300,-300,300,300 --out-dir test-content/maps
//   sirenvale-citygen --check content/maps/Wrenfield.city.json
//   sirenvale-citygen --map Wrenfield --preview town.png --eye -3,1.8,-50 --target -3,4,40 [--vehicles content/vehicles.json]

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Preview.h"
#include "maps/CityCut.h"
#include "maps/CityGenerator.h"
#include "maps/CityLayoutFile.h"
#include "maps/MapPicture.h"
#include "maps/MapPlacesFile.h"
#include "maps/RoadGraphBuilder.h"
#include "maps/RoadGraphFile.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PngWriter.h"

namespace {

// Returns true once the text is written. The stream is closed before it is tested because the last
// buffered bytes go out at close, so a full disk may not show up earlier. If the file did not
// open, the stream has already failed, the writes do nothing, and the same message is printed.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << file.string() << ": cannot write the file\n";
  return static_cast<bool>(out);
}

}  // namespace

// Does one job per run: --check, then --picture, then --preview, then the JSON output, and the
// first one asked for returns. With --picture and --out-dir together, just the picture is written.
// The exit codes set here are 0 for success, 1 for a file or render that failed and 2 for an
// unknown map name; CLI11 supplies its own for a bad command line.
int main(int argc, char** argv) {
  CLI::App app{"Sirenvale map generator"};
  std::string map = "Wrenfield";
  // Negative means no seed was given, which leaves 0 usable as a real seed.
  int64_t seed = -1;
  std::string outDir, check, picture, preview, roster;
  int width = 2048, frames = 1;
  std::vector<float> area, cut, eye, target;
  app.add_option("--map", map, "Wrenfield or Harbourside")->capture_default_str();
  app.add_option("--seed", seed, "Random seed (default: the shipped map's)");
  app.add_option("--out-dir", outDir, "Write <map>.city.json, <map>.roads.json and <map>.places.json here");
  app.add_option("--check", check, "Only check this layout file");
  app.add_option("--picture", picture, "Draw the map picture into this PNG");
  app.add_option("--width", width, "Picture width in pixels")->capture_default_str();
  app.add_option("--area", area, "Part of the map to draw: x0,z0,x1,z1 metres")->delimiter(',')->expected(4);
  app.add_option("--cut", cut, "Write only this part of the map: x0,z0,x1,z1 metres (a small map for tests)")
      ->delimiter(',')
      ->expected(4);
  app.add_option("--preview", preview, "Render the layout headless into this PNG");
  app.add_option("--eye", eye, "Preview camera position x,y,z")->delimiter(',')->expected(3);
  app.add_option("--target", target, "Point the preview camera looks at, x,y,z")->delimiter(',')->expected(3);
  app.add_option("--vehicles", roster, "Vehicle roster whose ambulance and fire engine stand at the spawn");
  app.add_option("--frames", frames, "Frames drawn for the preview (over 1: prints the time per frame)");
  CLI11_PARSE(app, argc, argv);

  // Comes before the map name is looked at, so a layout can be checked whatever --map holds.
  if (!check.empty()) {
    const sv::CityLayoutLoad load = sv::LoadCityLayoutFile(check);
    if (!load.Ok()) {
      std::cerr << load.Error << "\n";
      return 1;
    }
    std::cout << check << ": ok, " << load.Layout->Blocks.size() << " blocks, " << load.Layout->Roads.size() << " roads\n";
    return 0;
  }

  std::optional<sv::CityGeneratorSettings> settings = sv::ShippedMapSettings(map);
  if (!settings) {
    std::cerr << "--map: expected Wrenfield or Harbourside, not \"" << map << "\"\n";
    return 2;
  }
  // The cast keeps the low 32 bits: 4294967297 gives the same map as 1.
  if (seed >= 0) settings->Seed = static_cast<uint32_t>(seed);
  sv::GeneratedMap generated = sv::GenerateMap(*settings);
  // The layout is cut first and the road graph then built anew from it, so the roads match what is
  // left. The places are cut by the same rectangle. As this comes before the outputs below, a
  // picture or preview shows the cut map too.
  if (cut.size() == 4) {
    const sv::CityRect keep{{cut[0], cut[1]}, {cut[2], cut[3]}};
    generated.Layout = sv::CutCityLayout(generated.Layout, keep);
    generated.Roads = sv::BuildRoadGraph(generated.Layout);
    generated.Places = sv::CutMapPlaces(generated.Places, keep);
  }

  if (!picture.empty()) {
    sv::MapPictureView view;
    view.Width = width;
    if (area.size() == 4) view.Area = {{area[0], area[1]}, {area[2], area[3]}};
    // Held in a local so the font outlives the drawing call, which gets a bare pointer to it.
    const std::unique_ptr<sv::FontAtlas> font = sv::FontAtlas::Load();
    const sv::MapPicture pic = sv::RenderMapPicture(generated.Layout, view, font.get());
    return sv::PngWriter::Write(picture, pic.Image->width, pic.Image->height, pic.Image->rgba) ? 0 : 1;
  }
  if (!preview.empty()) {
    sv::PreviewView view;
    if (eye.size() == 3) view.eye = {eye[0], eye[1], eye[2]};
    if (target.size() == 3) view.target = {target[0], target[1], target[2]};
    view.vehicles = !roster.empty();
    // Zero or a negative count still asks for one frame.
    view.frames = std::max(1, frames);
    view.rosterFile = roster;
    return sv::RenderPreview(generated.Layout, view, preview) ? 0 : 1;
  }
  // With no folder named, the layout's JSON goes to standard output; the road graph and places are
  // not printed.
  if (outDir.empty()) {
    std::cout << sv::CityLayoutToJson(generated.Layout);
    return 0;
  }
  const std::filesystem::path dir(outDir);
  // The && stops at the first failed write: if the road graph fails, the places are not tried and
  // the layout already written stays.
  const bool ok = WriteText(dir / (map + ".city.json"), sv::CityLayoutToJson(generated.Layout)) &&
                  WriteText(dir / (map + ".roads.json"), sv::RoadGraphToJson(generated.Roads)) &&
                  WriteText(dir / (map + ".places.json"), sv::MapPlacesToJson(generated.Places));
  return ok ? 0 : 1;
}
