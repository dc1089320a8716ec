#pragma once
// A house-advert tile as a widget tree: the picture (an interactive texture carrying the IAS_Handler)
// and, under it, a fallback panel reading "More games" that shows while there is no picture.

#include <string>

#include "houseads/IASAdSize.h"

namespace sv {

class IAS_Handler;
class Transform;

/// Builds the tile under `parent` (a UI object), `width` x `height` UI units, centred on the parent's
/// origin; place it through its Transform or anchors afterwards. Its UITexture is the handler's
/// `texture` (the one ScreenButtons' IASTexture should name).
IAS_Handler* CreateHouseAdTile(Transform& parent, std::string name, IASAdSize adSize, int adOffset, float width,
                               float height);

}  // namespace sv
