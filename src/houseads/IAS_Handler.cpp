/*
 * Ties one tile to the ad the manager has chosen for its size and position. Manager events lead to
 * SetupAdvert, which takes the picture, id and address together, reports the impression and asks
 * for animation frames when there are any. Update then steps through those frames. The assigned
 * flag stops a tile from taking a new ad until it is disabled, reset or told to change.
 */
#include "houseads/IAS_Handler.h"

#include "houseads/IAS_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sv {

void IAS_Handler::Awake() {
  if (!texture) texture = GetGameObject().GetComponentInChildren<UITexture>(true);
  if (!texture) Log::Error("IAS_Handler on \"" + GetGameObject().Name() + "\" has no texture widget");
}

void IAS_Handler::OnEnable() {
  IAS_Manager::OnIASImageDownloaded.Subscribe(this, &IAS_Handler::ImageDownloaded);
  IAS_Manager::OnForceChangeWanted.Subscribe(this, &IAS_Handler::ForceChangeWanted);
  IAS_Manager::OnIASForceReset.Subscribe(this, &IAS_Handler::ForceReset);
  IAS_Manager::OnAnimatedTexturesReady.Subscribe(this, &IAS_Handler::AnimatedTexturesReady);
  // A picture may have become ready before this tile subscribed, so it asks once itself.
  SetupAdvert();
  UpdateFallback();
}

void IAS_Handler::OnDisable() {
  // The events are static and outlive the tile, so each subscription from OnEnable needs its
  // counterpart here.
  IAS_Manager::OnIASImageDownloaded.Unsubscribe(this, &IAS_Handler::ImageDownloaded);
  IAS_Manager::OnForceChangeWanted.Unsubscribe(this, &IAS_Handler::ForceChangeWanted);
  IAS_Manager::OnIASForceReset.Unsubscribe(this, &IAS_Handler::ForceReset);
  IAS_Manager::OnAnimatedTexturesReady.Unsubscribe(this, &IAS_Handler::AnimatedTexturesReady);
  // Lets the next OnEnable pick up whichever ad is current by then.
  assigned = false;
}

void IAS_Handler::SetupAdvert() {
  if (assigned || !texture || !IAS_Manager::IsAdReady(adSize, adOffset)) return;
  animated = false;
  frames.clear();
  texture->SetImage(IAS_Manager::GetAdTexture(adSize, adOffset));
  assigned = true;
  shownId = IAS_Manager::GetAdId(adSize, adOffset);
  // Set before the frames are requested, because AnimatedTexturesReady compares against it.
  shownTextureId = IAS_Manager::GetAdTextureId(adSize, adOffset);
  shownUrl = IAS_Manager::GetAdURL(adSize, adOffset);
  UpdateFallback();
  if (IAS_Manager* manager = IAS_Manager::instance) {
    manager->OnImpression(shownId);
    if (IAS_Manager::IsAnimatedAdTexture(adSize, adOffset))
      manager->LoadAnimatedTextures(shownTextureId, adSize, adOffset);
  }
}

// Keeps shownId and shownUrl: until a new picture is ready the old one stays up, and a click on it
// still opens its own page.
void IAS_Handler::Forget() {
  assigned = false;
  animated = false;
  frames.clear();
  shownTextureId = -1;
}

void IAS_Handler::ImageDownloaded(IASAdSize size) {
  if (size == adSize) SetupAdvert();
}

void IAS_Handler::ForceChangeWanted(IASAdSize size) {
  if (size != adSize) return;
  Forget();
  SetupAdvert();
}

void IAS_Handler::ForceReset() {
  Forget();
  // The picture goes too, and the empty address makes OnClick do nothing.
  shownUrl.clear();
  if (texture) texture->ClearTexture();
  UpdateFallback();
}

void IAS_Handler::AnimatedTexturesReady(int adTextureId) {
  // Frames for another ad, or for one this tile has since let go, are ignored.
  if (adTextureId != shownTextureId || !assigned) return;
  frames = IAS_Manager::GetAnimatedFrames(adTextureId);
  animated = !frames.empty();
  if (animated) ShowFrame(0);
}

// Needs an index within frames; callers check that the list is not empty.
void IAS_Handler::ShowFrame(int index) {
  frameIndex = index;
  timeSinceLastFrame = 0.0f;
  timeUntilNextFrame = frames[static_cast<size_t>(index)].timeUntilFrameChange;
  if (texture) texture->SetImage(frames[static_cast<size_t>(index)].texture);
}

void IAS_Handler::Update() {
  if (!animated || frames.empty()) return;
  // Real time: the ad keeps moving on the pause and back screens.
  timeSinceLastFrame += Time::UnscaledDeltaTime();
  // Moves on by at most one frame per update and wraps round: with 3 frames, index 2 leads to (2 +
  // 1) % 3 = 0.
  if (timeSinceLastFrame >= timeUntilNextFrame) ShowFrame((frameIndex + 1) % static_cast<int>(frames.size()));
}

void IAS_Handler::UpdateFallback() {
  if (GameObject* fallback = fallbackTile.Get()) {
    const bool show = !texture || !texture->HasTexture();
    // Touches the panel only when its state has to change.
    if (fallback->ActiveSelf() != show) fallback->SetActive(show);
  }
}

void IAS_Handler::OnClick() {
  IAS_Manager* manager = IAS_Manager::instance;
  if (!texture || shownUrl.empty() || !manager) return;
  manager->OnClick(shownId);
  manager->DoOpenURL(shownUrl);
}

void IAS_Handler::OnControllerSelect() { OnClick(); }

}  // namespace sv
