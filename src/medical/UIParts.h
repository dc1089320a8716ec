#pragma once
// Small makers of the widgets the medical panels are built from: each adds a new child object of
// `parent` at `centre` (local UI units) and returns its widget.

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace sv {

class GameObject;
class UILabel;
class UISprite;

namespace UIParts {

/// A sprite of the medical atlas, tinted `color`, at `depth` within its panel.
UISprite* Sprite(GameObject& parent, std::string name, std::string_view spriteName, Vector2 centre,
                 Vector2 size, Color color, int depth);
/// A centred label that shrinks its text to fit.
UILabel* Label(GameObject& parent, std::string name, std::string_view text, Vector2 centre, Vector2 size,
               int fontSize, Color color);
/// An object with a transform only (a marker).
GameObject* Empty(GameObject& parent, std::string name, Vector2 centre);

}  // namespace UIParts
}  // namespace sv
