/*
 * Builds the widget tree of one advert tile and returns the handler that drives it. The picture
 * widget and the handler sit on the same object, while a child panel with a label stands in until
 * a picture arrives. Tiles share a single generated panel image.
 */
#include "houseads/HouseAdTile.h"

#include <algorithm>

#include "houseads/IAS_Handler.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"

namespace sv {
namespace {

// A dark panel with a warm border: plainly a tile, plainly empty.
std::shared_ptr<const UIImage> FallbackPicture() {
  // Built on the first call and shared from then on, so further tiles add no pixel data.
  static const std::shared_ptr<const UIImage> picture = [] {
    constexpr int size = 32, border = 2;
    auto image = std::make_shared<UIImage>();
    image->width = size;
    image->height = size;
    image->rgba.reserve(size * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool edge = x < border || y < border || x >= size - border || y >= size - border;
        // Runs from 40 in the top row to 71 in the last; border pixels ignore it.
        const uint8_t shade = static_cast<uint8_t>(40 + y);  // a faint top-to-bottom gradient
        image->rgba.insert(image->rgba.end(), edge ? std::initializer_list<uint8_t>{242, 169, 59, 255}
                                                   : std::initializer_list<uint8_t>{24, uint8_t(shade - 8), shade, 235});
      }
    }
    return image;
  }();
  return picture;
}

}  // namespace

IAS_Handler* CreateHouseAdTile(Transform& parent, std::string name, IASAdSize adSize, int adOffset, float width,
                               float height) {
  Scene& scene = parent.GetGameObject().GetScene();
  GameObject* tile = scene.CreateGameObject(std::move(name), &parent);
  auto* picture = tile->AddComponent<UITexture>();
  picture->SetSize(width, height);
  picture->SetInteractive(true);
  picture->SetDepth(2);

  GameObject* fallback = scene.CreateGameObject("Fallback", &tile->GetTransform());
  auto* panel = fallback->AddComponent<UITexture>();
  panel->SetSize(width, height);
  // Depths stack the parts: panel 1, picture 2, label 3.
  panel->SetDepth(1);
  panel->SetImage(FallbackPicture());
  // A child of the panel, so switching the panel off hides the text with it.
  GameObject* labelObject = scene.CreateGameObject("Label", &fallback->GetTransform());
  auto* label = labelObject->AddComponent<UILabel>();
  label->SetSize(width * 0.9f, height * 0.4f);
  label->SetDepth(3);
  // A tile 200 units high gets size 28; below about 86 units the floor of 12 takes over.
  label->SetFontSize(static_cast<int>(std::max(12.0f, height * 0.14f)));
  label->SetAlignment(UILabel::Alignment::Center);
  label->SetOverflow(UILabel::Overflow::ShrinkContent);
  label->SetText("More games");

  // Made inactive so the handler's fields are in place before it first enables.
  tile->SetActive(false);
  auto* handler = tile->AddComponent<IAS_Handler>();
  handler->adSize = adSize;
  handler->adOffset = adOffset;
  handler->texture = picture;
  handler->fallbackTile = fallback;
  tile->SetActive(true);
  return handler;
}

}  // namespace sv
