#pragma once
// The maker's games already on the device, so the rotation can skip them. The device service lists
// packages by prefix as comma-separated text; a desktop has none.

#include <string>
#include <string_view>
#include <vector>

namespace sv {

/// Joins the lists for "com.tamsel." and "com.dorvanegames." (the first is ignored when shorter than
/// 3 characters), trims the text and drops its last character (the trailing comma), then splits it at
/// commas, dropping empty entries, each trimmed and lower-cased.
std::vector<std::string> ParseInstalledApps(std::string_view tamselList, std::string_view dorvaneList);

/// A package counts as installed when any entry is contained in its lower-cased name.
bool IsInstalledPackage(const std::vector<std::string>& installedApps, std::string_view packageName);

}  // namespace sv
