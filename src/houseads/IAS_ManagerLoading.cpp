// IAS_Manager's downloads: the ad list, the pictures of a slot and the frames of animated pictures.
// Each is a routine resumed once per frame; requests go through the manager's web client, which the
// manager polls at the top of its Update, so nothing here ever waits inside a frame.

#include <algorithm>

#include "houseads/AdListMerge.h"
#include "houseads/AdNames.h"
#include "houseads/AdRotation.h"
#include "houseads/AnimatedAdDecoder.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/Log.h"
#include "platform/image/ApngDecoder.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/WebClient.h"
#include "platform/services/DeviceServices.h"

namespace sv {
namespace {

// The list may take up to 524288 bytes and one picture up to 8388608; the picture cap also bounds
// reads from the cache, so a file stored from a download fits when it is read back.
constexpr size_t MaxListBytes = 512u << 10;
constexpr size_t MaxPictureBytes = 8u << 20;

// Meant for log lines: a zero letter and anything from 0x80 up give an empty string instead of a
// stray byte.
std::string LetterText(char16_t letter) { return letter > 0 && letter < 0x80 ? std::string(1, static_cast<char>(letter)) : ""; }

}  // namespace

// ---- the ad list --------------------------------------------------------------------------------

void IAS_Manager::ListFailed(const std::string& analyticsError, const std::string& logError) {
  Analytics::Event("ias_error", {{"message", analyticsError}});
  if (advancedLogging) Log::Error(logError);
  // The cached list stays in use: tiles still show what was downloaded on an earlier run.
  if (!data.slotInts.empty()) {
    OnIASDataReady.Invoke();
    RefreshActiveAdSlots();
  }
}

Routine IAS_Manager::DownloadIASData() {
  // Offline, the cached list is announced as it stands. Returning before downloadStarted is set
  // means this attempt does not count as a started download.
  if (!web->IsInternetReachable()) {
    Log::Info("IAS Done (Cached mode)");
    if (!data.slotInts.empty()) {
      OnIASDataReady.Invoke();
      RefreshActiveAdSlots();
    }
    co_return;
  }
  downloadStarted = true;
  std::optional<AdJsonFileData> cached;
  if (cacheLoaded) {
    // The https rewrite works on a copy, so data keeps its addresses while the request runs.
    // Without a loaded cache the optional stays empty and the merge gets a null pointer.
    cached = data;
    for (AdSlotData& slot : cached->slotInts)
      for (AdData& ad : slot.advert) ad.imgUrl = UpgradeToHttps(ad.imgUrl);
  }
  WebRequest request = web->Get(listUrl, {listTimeoutSeconds, MaxListBytes});
  listInFlight = true;
  // The request lives in the routine's own frame, so the captured reference stays valid across the
  // waits.
  co_await WaitUntil([&request] { return request.IsDone(); });
  listInFlight = false;

  if (!request.Succeeded()) {
    ListFailed("IAS JSON download error - " + request.Error(), "JSON download error! " + request.Error());
    co_return;
  }
  AdList list = ReadAdList(request.Text());
  switch (list.fault) {
    case AdListFault::None: break;
    case AdListFault::ServerError:
      ListFailed("IAS JSON download error! Serverside system error!", "JSON download error! Serverside system error!");
      co_return;
    case AdListFault::Empty:
      ListFailed("IAS JSON download error! Empty JSON!", "JSON download error! Empty JSON!");
      co_return;
    case AdListFault::Invalid:
      ListFailed("IAS JSON data invalid - " + list.reason, "JSON data invalid!" + list.reason);
      co_return;
    case AdListFault::NoDocument:
      ListFailed("IAS temp advert data null!", "Temp advert data was null!");
      co_return;
    case AdListFault::NoSlots:
      ListFailed("IAS temp advert data no slots!", "Temp advert data has no slots!");
      co_return;
    case AdListFault::SlotInt:
    case AdListFault::SlotChar:
    case AdListFault::SlotIndex: {
      // A list with one bad entry is refused whole, so the cached one stays intact.
      const std::string fault = list.fault == AdListFault::SlotInt    ? "Failed to parse slot int from '" + list.reason + "'"
                                : list.fault == AdListFault::SlotChar ? "Failed to parse slot char from '" + list.reason + "'"
                                                                      : std::string("Failed to get slotDataIndex!");
      ListFailed("IAS JSON data invalid - " + fault, fault);
      co_return;
    }
  }

  AdListContext context;
  context.googlePlay = appStore == AppStore::GooglePlay;
  context.animatedSupport = enableAnimatedAdSupport;
  context.bundleId = bundleId;
  context.installedApps = installed;
  MergedAdList merged = MergeAdList(list.entries, cached ? &*cached : nullptr, context);
  Log::Info(merged.anyNew ? "First time launch, randomising IAS offset"
                          : "Repeated launch, continuing from last IAS offset");
  // Has to come before the event and the refresh, so that listeners and slots find the new list in
  // data.
  CommitList(std::move(merged.data));
  co_await WaitForNextFrame();
  Log::Info("IAS Done");
  // Restarts the countdown at 200 frames, about 3.3 seconds at 60 frames a second.
  saveCountdown = FramesBeforeSave;
  OnIASDataReady.Invoke();
  RefreshActiveAdSlots();
  RetryFailedPings();  // the server answers again: reports that failed earlier can go now
}

// Replaces data with the merged list in three steps: stop the picture routine, carry over pictures
// that are still current, then delete cache files the new list does not need. The stop comes first
// because LoadTextures keeps pointers into data across its waits, and they would dangle once data
// is replaced.
void IAS_Manager::CommitList(AdJsonFileData merged) {
  // Pictures already on screen stay when the new list did not change them.
  StopRoutine("LoadIASTextures");
  for (AdSlotData& slot : merged.slotInts) {
    const AdSlotData* before = data.FindSlot(slot.slotInt);
    // Ads are compared by index, so one that moved within its slot is not carried over here. A
    // slot absent from the old list skips the loop.
    for (size_t i = 0; before && i < slot.advert.size() && i < before->advert.size(); ++i) {
      AdData& ad = slot.advert[i];
      const AdData& old = before->advert[i];
      // With lastUpdated 50, an ad whose newUpdateTime is 50 keeps its picture; at 51 it has to be
      // loaded again. The texture id can be copied because this function leaves textures alone.
      if (old.isTextureReady && old.fileName == ad.fileName && old.lastUpdated >= ad.newUpdateTime) {
        ad.adTextureId = old.adTextureId;
        ad.isTextureReady = true;
        ad.lastUpdated = old.lastUpdated;
      }
    }
  }
  data = std::move(merged);
  // Judged against data after the move; against the old list, files that the new one needs could
  // be deleted.
  for (const std::string& name : UnneededCacheFiles(cache->List(), data)) cache->Remove(name);
}

// ---- pictures -----------------------------------------------------------------------------------

Routine IAS_Manager::LoadTextures(IASAdSize adSize) {
  co_await WaitForNextFrame();
  AdSlotData* slot = data.FindSlot(SlotNumber(adSize));
  const int extra = ExtraPositions(adSize);
  for (int position = 0; slot && position <= extra && position < static_cast<int>(slot->advert.size()); ++position) {
    const char16_t letter = ChooseAdLetter(*slot, position, extra, slotIdDecimalOffset);
    AdData* ad = letter ? slot->FindAd(letter) : nullptr;
    if (!ad) {
      Log::Warning("Failed to get ad data for char " + LetterText(letter));
      break;
    }
    // Nothing to load, but the event is still raised so that tiles waiting for this size can look
    // again.
    if ((ad->isTextureReady && ad->lastUpdated >= ad->newUpdateTime) || ad->isSelf || !ad->isActive) {
      OnIASImageDownloaded.Invoke(adSize);
      continue;
    }
    if (ad->isDownloading) continue;  // another refresh is fetching it
    ad->isDownloading = true;
    ad->lastUpdated = ad->newUpdateTime;

    std::shared_ptr<const UIImage> picture;
    if (!LoadCachedPicture(*ad, adSize, picture)) {
      WebRequest request = web->Get(ad->imgUrl, {pictureTimeoutSeconds, MaxPictureBytes});
      co_await WaitUntil([&request] { return request.IsDone(); });
      // A finished request can still carry an error page, so any status but 200 becomes an error
      // text and its body is never decoded.
      std::string error = request.Succeeded() && request.StatusCode() != 200
                              ? "HTTP status " + std::to_string(request.StatusCode())
                              : request.Error();
      Expected<Image> image = Expected<Image>::Failure(error);
      if (error.empty()) image = DecodeImage(request.Bytes(), PictureLimits());
      if (image && ad->hasAnimatedImage) {
        // The frames are decoded later, but an animation past the limits is refused now, whole.
        Expected<ApngDecoder> animation =
            ApngDecoder::Open(std::vector<uint8_t>(request.Bytes().begin(), request.Bytes().end()), PictureLimits());
        if (!animation) image = Expected<Image>::Failure(animation.Error());
      }
      if (!image) {
        // Never shown: the tile keeps what it had, and the next refresh tries again.
        Log::Warning("IAS image download error - " + image.Error());
        ad->isDownloading = false;
        continue;
      }
      // Stored before the image is moved into the texture, since StorePicture reads its width and
      // height. A failed write costs just the cached copy: the picture is still shown from memory.
      const std::string written = StorePicture(*ad, request.Bytes(), image.Value());
      if (!written.empty()) Log::Warning("IAS failed to create cache file - " + written);
      picture = MakeAdTexture(std::move(image).Value());
    }
    AddTexture(*ad, std::move(picture), adSize);
    // Spreads the work: at most one picture is added per frame, even when all come from the cache.
    co_await WaitForNextFrame();
  }
  saveCountdown = FramesBeforeSave;
}

// Fills picture and returns true only when the cached file exists, reads and decodes. Each failure
// after the flag test clears isTextureFileCached, leaves picture untouched and lets the caller
// download instead.
bool IAS_Manager::LoadCachedPicture(AdData& ad, IASAdSize adSize, std::shared_ptr<const UIImage>& picture) {
  const std::string name = PictureFileName(ad.fileName);
  if (!ad.isTextureFileCached) return false;
  if (!cache->Exists(name)) {
    ad.isTextureFileCached = false;
    return false;
  }
  const std::string what = "IAS Failed to load cached ad " + std::to_string(SlotNumber(adSize)) + LetterText(ad.slotChar) + " from cache";
  IASCacheFolder::ReadResult file = cache->Read(name, MaxPictureBytes);
  if (file.status != IASCacheFolder::ReadResult::Status::Ok) {
    Log::Warning(what + " - " + file.reason + " - Ad will be re-downloaded");
    ad.isTextureFileCached = false;
    return false;
  }
  // The file may have been damaged since it was written, so it passes the same decoder and limits
  // as a download.
  Expected<Image> image = DecodeImage(file.bytes, PictureLimits());
  if (!image) {
    Log::Warning(what + " (Corrupted?) - Ad will be re-downloaded");
    ad.isTextureFileCached = false;
    return false;
  }
  picture = MakeAdTexture(std::move(image).Value());
  return true;
}

// Returns an empty string both on success and when the picture is deliberately not stored; other
// text is the write error.
std::string IAS_Manager::StorePicture(AdData& ad, std::span<const uint8_t> bytes, const Image& image) {
  const bool powerOfTwo = IsPowerOfTwo(image.Width) && IsPowerOfTwo(image.Height);
  // A still picture of 256 by 256 is stored, one of 300 by 250 is not. Animated ones are stored at
  // any size, because their frames are decoded later from the cache.
  if (!powerOfTwo && !ad.hasAnimatedImage) return "";  // shown, but not worth keeping
  if (ad.hasAnimatedImage) {
    // Frame files under this name can belong to an earlier picture, so they go before the new
    // bytes are written.
    const std::string prefix = "IAS_" + NameWithoutExtension(ad.fileName) + "_frame_";
    for (const std::string& name : cache->List())
      if (name.starts_with(prefix)) cache->Remove(name);
  }
  std::string error = cache->Write(PictureFileName(ad.fileName), bytes);
  ad.isTextureFileCached = error.empty();
  return error;
}

// The id starts at -1 and grows with each push, so the first picture gets 0, its index in
// textures. Both must advance together, as the animation code uses the id as that index. The event
// comes last, when listeners can already find the ad ready.
void IAS_Manager::AddTexture(AdData& ad, std::shared_ptr<const UIImage> picture, IASAdSize adSize) {
  IASTextureData texture;
  texture.staticTexture = std::move(picture);
  textures.push_back(std::move(texture));
  ad.adTextureId = ++adTextureInsertId;
  ad.isTextureReady = true;
  ad.isDownloading = false;
  OnIASImageDownloaded.Invoke(adSize);
}

// ---- animated pictures --------------------------------------------------------------------------

void IAS_Manager::LoadAnimatedTextures(int adTextureId, IASAdSize adSize, int adOffset) {
  if (!supported || adTextureId < 0 || adTextureId >= static_cast<int>(textures.size())) return;
  if (textures[static_cast<size_t>(adTextureId)].animationFrames > 0) {
    OnAnimatedTexturesReady.Invoke(adTextureId);
    return;
  }
  const AdData* ad = AdAt(adSize, adOffset);
  // The rotation may have moved on since the tile took its id; a request that no longer matches
  // the ad at that position is dropped.
  if (!ad || ad->adTextureId != adTextureId || !ad->hasAnimatedImage) return;
  const bool queued = std::any_of(animatedQueue.begin(), animatedQueue.end(),
                                  [&](const AnimatedTextureQueueData& e) { return e.adTextureId == adTextureId; });
  if (queued) return;
  // Taken before the push: a request that finds others queued is left to the loop already working
  // through them.
  const bool wasEmpty = animatedQueue.empty();
  animatedQueue.push_back({adTextureId, ad->fileName});
  if (wasEmpty) StartRoutine("DecodeAnimatedTextures", DecodeAnimatedTextures());
}

Routine IAS_Manager::DecodeAnimatedTextures() {
  while (!animatedQueue.empty()) {
    // Copied, because a request arriving during the waits can make the vector reallocate.
    const AnimatedTextureQueueData entry = animatedQueue.front();
    AnimatedAdDecoder decoder(*cache, entry.fileName, PictureLimits(), compressLoadedTextures);
    while (decoder.Step()) co_await WaitForNextFrame();
    const auto index = static_cast<size_t>(entry.adTextureId);
    // Frames have passed since the id was checked, so it is checked again. On failure no event is
    // raised and animationFrames stays 0, so a later request can queue the picture again.
    if (decoder.Succeeded() && index < textures.size()) {
      textures[index].animatedTextureFrames = std::move(decoder.Frames());
      textures[index].animationFrames = static_cast<int>(textures[index].animatedTextureFrames.size());
      OnAnimatedTexturesReady.Invoke(entry.adTextureId);
    }
    // Removed only after decoding, so a repeated request for the same picture meanwhile is
    // recognised as queued.
    animatedQueue.erase(animatedQueue.begin());
    co_await WaitForNextFrame();
  }
}

}  // namespace sv
