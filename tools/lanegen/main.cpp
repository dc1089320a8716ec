// sirenvale-lanegen: lays a map's traffic lanes on its road graph and writes them as the map's lane file,
// or converts a network in the reference simulator's format, or checks a lane file. Writes the file
// even when the checks find faults (to look at), but then exits with 2.
//
//   sirenvale-lanegen content/maps/Wrenfield.roads.json content/traffic/Wrenfield.lanes.json
//   sirenvale-lanegen --net city.net.xml city.lanes.json
//   sirenvale-lanegen --check content/traffic/Wrenfield.lanes.json

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "maps/RoadGraphFile.h"
#include "traffic/LaneGenerator.h"
#include "traffic/LaneNetworkFile.h"
#include "traffic/LaneNetworkValidator.h"
#include "traffic/NetXmlImporter.h"

namespace {

int Report(const sv::LaneNetwork& network) {
  const std::vector<std::string> faults = sv::LaneNetworkValidator::Check(network);
  int lanes = 0, junctions = 0;
  for (const auto& road : network.Map.roadData) {
    lanes += road.laneCount;
    junctions += road.intersectionId >= 0;
  }
  std::cout << network.MapName << ": " << network.Map.roadCount << " roads (" << junctions << " junctions), " << lanes
            << " lanes\n";
  for (const std::string& fault : faults) std::cerr << "fault: " << fault << "\n";
  return faults.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Sirenvale lane generator"};
  std::string input, output, net, check;
  sv::LaneGeneratorSettings settings;
  app.add_option("roads", input, "The map's road graph (ROADS.json)");
  app.add_option("out", output, "The lane file to write (OUT.lanes.json)");
  app.add_option("--net", net, "Convert this .net.xml network instead of a road graph");
  app.add_option("--check", check, "Only check this lane file");
  app.add_flag("--drive-on-left", settings.DriveOnLeft, "Traffic keeps left");
  CLI11_PARSE(app, argc, argv);

  if (!check.empty()) {
    const sv::LaneNetworkLoad load = sv::LaneNetworkFile::Load(check);
    return load.Network ? Report(*load.Network) : 1;
  }
  sv::LaneNetwork network;
  if (!net.empty()) {
    if (output.empty()) output = input;  // one positional argument: the output
    sv::NetXmlImporter::Result imported = sv::NetXmlImporter::ImportFile(net);
    if (!imported.Network) return 1;
    for (const std::string& w : imported.Warnings) std::cerr << "warning: " << w << "\n";
    network = std::move(*imported.Network);
  } else {
    if (input.empty() || output.empty()) {
      std::cerr << app.help();
      return 1;
    }
    const sv::RoadGraphLoad load = sv::LoadRoadGraphFile(input);
    if (!load.Graph) return 1;
    sv::LaneGenerator::Result generated = sv::LaneGenerator::Generate(*load.Graph, settings);
    network = {load.Graph->MapName, load.Graph->MapSize, load.Graph->Wraps, std::move(generated.Map)};
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << sv::LaneNetworkFile::ToJson(network);
  if (!out) {
    std::cerr << output << ": cannot be written\n";
    return 1;
  }
  return Report(network);
}
