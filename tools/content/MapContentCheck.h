#pragma once
// The maps' content: for every `maps/<Map>.city.json` its road graph and places beside it, each read by
// its own reader and then checked together (MapCheck); and every map the game lists in maps.json
// present, its spawn point where the map's "spawn/0" is.

#include "ContentCheck.h"

namespace sv {

void CheckMapContent(ContentCheckContext& context);

}  // namespace sv
