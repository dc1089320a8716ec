#pragma once
// Turning a checked ad list into the ad data of this run: one entry per ad, filled from the list and
// merged with the copy cached last run, so pictures that did not change are not fetched again and the
// rotation continues where it stood.

#include <string>
#include <vector>

#include "houseads/AdData.h"
#include "houseads/AdListDocument.h"

namespace sv {

struct AdListContext {
  /// Store links are Google Play links: the package name is their "id=" parameter.
  bool googlePlay = false;
  bool animatedSupport = true;
  /// The game's own bundle id: ads whose package name contains it are the game itself.
  std::string bundleId;
  std::vector<std::string> installedApps;
};

struct MergedAdList {
  AdJsonFileData data;
  /// Some entry had no unchanged counterpart in the cache: the rotation offsets were randomised.
  bool anyNew = false;
};

/// One slot per IASAdSize, each ad filled from its entry. An ad at the same slot and list position of
/// `cached` with the same file name keeps its cached picture when the cache's time stamp is set and
/// not older than the list's, and the slot keeps its rotation; otherwise the entry is new, and then
/// every slot's rotation starts at a random ad (engine Random).
MergedAdList MergeAdList(const std::vector<AdListEntry>& entries, const AdJsonFileData* cached,
                         const AdListContext& context);

/// Of the "IAS_" files in `names`, those no ad of `data` needs: a picture file is needed when it is
/// "IAS_" + an ad's fileName, a frame file (its name contains "_frame") when it contains "IAS_" + the
/// name without extension of an animated ad.
std::vector<std::string> UnneededCacheFiles(const std::vector<std::string>& names, const AdJsonFileData& data);

}  // namespace sv
