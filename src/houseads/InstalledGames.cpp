/*
 * Turns the device's comma-separated package lists into names and tests a package against them;
 * both sides are lower-cased, so letter case never decides a match.
 */
#include "houseads/InstalledGames.h"

#include <algorithm>
#include <cctype>

namespace sv {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// For example, "com.tamsel.One," and "com.dorvanegames.Two," join into one text and give
// com.tamsel.one and com.dorvanegames.two.
std::vector<std::string> ParseInstalledApps(std::string_view tamselList, std::string_view dorvaneList) {
  std::string joined = tamselList.size() < 3 ? std::string() : std::string(tamselList);
  joined += dorvaneList;
  std::string_view text = Trim(joined);
  if (!text.empty()) text.remove_suffix(1);
  std::vector<std::string> apps;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = Trim(text.substr(0, comma));
    // An empty entry must not get in: it would be found in every name, and every package would
    // count as installed.
    if (!entry.empty()) apps.push_back(Lower(entry));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return apps;
}

bool IsInstalledPackage(const std::vector<std::string>& installedApps, std::string_view packageName) {
  const std::string name = Lower(packageName);
  return std::any_of(installedApps.begin(), installedApps.end(),
                     [&](const std::string& app) { return name.find(app) != std::string::npos; });
}

}  // namespace sv
