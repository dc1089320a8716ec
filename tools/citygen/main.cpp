// sirenvale-citygen: writes a map's city layout (the file the game builds the streets from), or checks
// one. The same seed always writes the same file.
//
//   sirenvale-citygen --seed 8 --name Wrenfield --out content/maps/Wrenfield.city.json
//   sirenvale-citygen --seed 21 --name Harbourside --origin 120,-40 --out content/maps/Harbourside.city.json
//   sirenvale-citygen --check content/maps/Wrenfield.city.json
//   sirenvale-citygen --preview town.png --eye -3,1.8,-50 --target -3,4,40 [--vehicles content/vehicles.json]

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>

#include "Preview.h"
#include "world/CityGenerator.h"
#include "world/CityLayout.h"

int main(int argc, char** argv) {
  CLI::App app{"Sirenvale city generator"};
  sv::CityGeneratorSettings settings;
  std::string out;
  std::string check;
  app.add_option("--seed", settings.Seed, "Random seed")->capture_default_str();
  app.add_option("--name", settings.Name, "Map name")->capture_default_str();
  app.add_option("--blocks", settings.BlocksPerSide, "Blocks along each side (even, 2..8)")
      ->capture_default_str();
  app.add_option("--ground", settings.GroundSize, "Edge of the ground square, metres")->capture_default_str();
  app.add_option("--out", out, "Write the layout here (standard output when empty)");
  app.add_option("--check", check, "Only check this layout file");
  std::vector<float> origin;
  app.add_option("--origin", origin, "Town centre (the spawn junction) x,z")->delimiter(',')->expected(2);
  std::string preview;
  std::vector<float> eye, target;
  std::string roster;
  int frames = 1;
  app.add_option("--frames", frames, "Frames drawn for the preview (over 1: prints the time per frame)");
  app.add_option("--preview", preview, "Render the layout headless into this PNG");
  app.add_option("--eye", eye, "Preview camera position x,y,z")->delimiter(',')->expected(3);
  app.add_option("--target", target, "Point the preview camera looks at, x,y,z")->delimiter(',')->expected(3);
  app.add_option("--vehicles", roster, "Vehicle roster whose ambulance and fire engine stand at the spawn");
  CLI11_PARSE(app, argc, argv);
  if (origin.size() == 2) settings.Origin = {origin[0], origin[1]};

  if (!preview.empty()) {
    sv::PreviewView view;
    if (eye.size() == 3) view.eye = {eye[0], eye[1], eye[2]};
    if (target.size() == 3) view.target = {target[0], target[1], target[2]};
    view.vehicles = !roster.empty();
    view.frames = std::max(1, frames);
    view.rosterFile = roster;
    sv::CityLayout layout = sv::GenerateCity(settings);
    if (!check.empty()) {
      std::ifstream in(check, std::ios::binary);
      const sv::CityLayoutLoad load =
          sv::ParseCityLayout(std::string(std::istreambuf_iterator<char>(in), {}), check);
      if (!load.Ok()) {
        std::cerr << load.Error << "\n";
        return 1;
      }
      layout = *load.Layout;
    }
    return sv::RenderPreview(layout, view, preview) ? 0 : 1;
  }

  if (!check.empty()) {
    const sv::CityLayoutLoad load = sv::ParseCityLayout(
        [&] {
          std::ifstream in(check, std::ios::binary);
          return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        check);
    if (!load.Ok()) {
      std::cerr << load.Error << "\n";
      return 1;
    }
    std::cout << check << ": ok, " << load.Layout->Blocks.size() << " blocks, " << load.Layout->Roads.size()
              << " roads\n";
    return 0;
  }

  const std::string text = sv::CityLayoutToJson(sv::GenerateCity(settings));
  if (out.empty()) {
    std::cout << text;
    return 0;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << out << ": cannot write the file\n";
    return 1;
  }
  return 0;
}
