/*
 * Runs house ads from start-up to the click. Start creates the web client and the cache, then Init
 * picks the feed, restores the saved ad list and starts the download. Tiles query the static
 * getters, which go through the single instance and AdAt to the ad chosen for a position. Update
 * drives transfers, reports, delayed saves and retries, so nothing moves on the network side
 * without it. Configure has to come before Start, which already uses the cache folder and cap.
 */
#include "houseads/IAS_Manager.h"

#include <algorithm>

#include "houseads/AdCacheCodec.h"
#include "houseads/AdRotation.h"
#include "houseads/InstalledGames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/OpenUrl.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DeviceServices.h"

namespace sv {

IAS_Manager* IAS_Manager::instance = nullptr;
// Static, so tiles can subscribe whether or not a manager exists yet.
Event<> IAS_Manager::OnIASDataReady;
Event<IASAdSize> IAS_Manager::OnIASImageDownloaded;
Event<IASAdSize> IAS_Manager::OnForceChangeWanted;
Event<> IAS_Manager::OnIASForceReset;
Event<int> IAS_Manager::OnAnimatedTexturesReady;

namespace {
// Keys in the preferences store; renaming the first loses the saved ad list, renaming the second
// sends the games-installed property again.
constexpr const char* AdvertDataKey = "IASAdvertData";
constexpr const char* GamesLoggedKey = "IASTotalGamesLogged";
constexpr double PingRetrySeconds = 60.0;
}  // namespace

ImageLimits IAS_Manager::PictureLimits() {
  ImageLimits limits;
  limits.MaxWidth = 2048;
  limits.MaxHeight = 2048;
  limits.MaxFrames = 120;
  // 16u << 20 is 16777216 pixels, four times a full 2048 x 2048 picture.
  limits.MaxTotalPixels = 16u << 20;
  return limits;
}

void IAS_Manager::Configure(const HouseAdsSettings& settings, const std::filesystem::path& cacheFolder) {
  feedHost = settings.FeedHost;
  secondBrandFeedHost = settings.SecondBrandFeedHost;
  appStore = settings.Store;
  bundleId = settings.BundleId;
  appVersion = settings.AppVersion;
  platform = settings.Television ? Platform::TV : Platform::Standard;
  cacheSizeCapBytes = settings.CacheSizeCapBytes;
  squareBackscreenAds = settings.SquareBackscreenAds;
  tallBackscreenAds = settings.TallBackscreenAds;
  advancedLogging = settings.AdvancedLogging;
  persistentDataPath = cacheFolder;
}

// ---- lifecycle ---------------------------------------------------------------------------------

IAS_Manager::IAS_Manager() = default;
// Defined here because unique_ptr needs the complete WebClient type to delete it.
IAS_Manager::~IAS_Manager() = default;

void IAS_Manager::Awake() {
  if (instance && instance != this) {
    // The flag keeps Start from running on the surplus manager. Without a web client its Update
    // does nothing either, and OnDestroy leaves the real instance alone.
    duplicate = true;
    sv::Destroy(this);
    return;
  }
  instance = this;
}

void IAS_Manager::Start() {
  if (duplicate) return;
  WebClientSettings settings;
  settings.CaFile = caFile;
  settings.RequireNetworkInterface = requireNetworkInterface;
  settings.TimeoutSeconds = 20.0;
  settings.MaxBodyBytes = 8u << 20;
  web = std::make_unique<WebClient>(settings);
  // Used when Configure gave no folder.
  if (persistentDataPath.empty()) persistentDataPath = DefaultDataDirectory() / "houseads";
  cache.emplace(persistentDataPath, cacheSizeCapBytes);
  StartRoutine("IASInit", Init());
}

void IAS_Manager::Update() {
  if (!web) return;
  // Poll comes first so that pings.Update sees the transfers that ended in this frame.
  web->Poll();
  pings.Update();
  // Counts frames down to a save: a value of 2 saves on the second update. It is then set to -1,
  // meaning that no save is pending, which OnDestroy relies on.
  if (saveCountdown > 0 && --saveCountdown == 0) {
    saveCountdown = -1;
    SaveIASData();
  }
  pingRetryClock += Time::UnscaledDeltaTime();
  if (pingRetryClock >= PingRetrySeconds) {
    // Starts over even when there is nothing to retry, so a failure waits at most about a minute
    // for its first retry.
    pingRetryClock = 0.0;
    if (!pings.FailedPingURLs().empty()) RetryFailedPings();
  }
}

void IAS_Manager::OnDestroy() {
  if (instance != this) return;
  // Zero or more means a save is still owed, and no later update will make it.
  if (saveCountdown >= 0) ForceSave();
  instance = nullptr;
}

void IAS_Manager::OnApplicationPause(bool paused) {
  if (paused) {
    ForceSave();
    // A quit that follows a pause has nothing more to save; resuming clears the flag so that the
    // next quit saves again.
    hasQuitForceSaveBeenCalled = true;
  } else {
    hasQuitForceSaveBeenCalled = false;
  }
}

void IAS_Manager::OnApplicationQuit() {
  if (hasQuitForceSaveBeenCalled) return;
  ForceSave();
  hasQuitForceSaveBeenCalled = true;
}

Routine IAS_Manager::Init() {
  // The store is known at once on the desktop; the frames give the rest of start-up its head start.
  for (int i = 0; i < FramesBeforeFeedChoice; ++i) co_await WaitForNextFrame();
  const std::optional<IASFeed> feed = ChooseFeed(appStore, bundleId, platform == Platform::TV);
  if (!feed) {
    // With this false, AdAt finds no ad and reports are not sent, so tiles stay on their fallback.
    supported = false;
    Log::Info("IAS not supported on this app store!");
    co_return;
  }
  supported = true;
  feedNumber = feed->number;
  secondBrand = feed->secondBrand;
  const std::string listFile = std::to_string(feedNumber) + ".json";
  // Feed 3 of the main brand gives the main origin followed by "/ad/3.json". The brand flag has to
  // be set before this, because ServerOrigin reads it.
  listUrl = ServerOrigin() + "/ad/" + listFile;
  Log::Info("IAS Init [" + std::to_string(internalScriptVersion) + "] " + bundleId + " (" + appVersion + ") (" +
            listFile + ")");
  ReadInstalledPackages();
  LoadCachedData();
  StartRoutine("DownloadIASData", DownloadIASData());
}

void IAS_Manager::ReadInstalledPackages() {
  // Parsed on each start, whereas the analytics property below is sent once per preferences store.
  installed = ParseInstalledApps(installedTamselPackages, installedDorvanePackages);
  PrefsStore& prefs = PrefsStore::Current();
  if (!prefs.HasKey(GamesLoggedKey)) {
    Analytics::Event("set_user_property",
                     {{"name", "tamsel_games_installed"}, {"value", std::to_string(installed.size())}});
    prefs.SetInt(GamesLoggedKey, 1);
  }
}

std::string IAS_Manager::ServerOrigin() const { return secondBrand ? secondBrandFeedHost : feedHost; }

// ---- the cache in the preferences store -------------------------------------------------------

void IAS_Manager::LoadCachedData() {
  // Emptied first, so the early returns for a missing, corrupt or outdated cache leave no old ads
  // behind.
  data = {};
  cacheLoaded = false;
  const std::string text = PrefsStore::Current().GetString(AdvertDataKey);
  if (text.empty()) return;
  AdCacheLoad load = DecodeAdCache(text);
  switch (load.result) {
    case AdCacheLoad::Result::Corrupt: Log::Warning("IAS data corrupt - it will be rebuilt | " + load.reason); return;
    case AdCacheLoad::Result::FormatChanged: Log::Warning("IAS data format has changed - it will be rebuilt"); return;
    case AdCacheLoad::Result::Loaded: break;
  }
  data = std::move(load.data);
  for (AdSlotData& slot : data.slotInts) {
    for (AdData& ad : slot.advert) {
      // Texture ids index the in-memory list, which does not survive a restart or ReDownload. A
      // saved id could point at another ad's picture, and a saved download flag would describe a
      // transfer that no longer runs.
      ad.adTextureId = -1;
      ad.isTextureReady = false;
      ad.isDownloading = false;
    }
  }
  cacheLoaded = true;
}

void IAS_Manager::SaveIASData() {
  // Without any slots there is nothing worth keeping, and writing would replace a good saved list
  // with an empty one.
  if (data.slotInts.empty()) return;
  PrefsStore::Current().SetString(AdvertDataKey, EncodeAdCache(data));
}

void IAS_Manager::ForceSave() {
  SaveIASData();
  // Cancels the delayed save, which this one has made needless.
  saveCountdown = -1;
}

// ---- refreshing and re-downloading ------------------------------------------------------------

void IAS_Manager::RefreshBanners(IASAdSize adSize, bool forceChangeActive) {
  IAS_Manager* m = instance;
  if (!m || !m->supported) return;
  if (AdSlotData* slot = m->data.FindSlot(SlotNumber(adSize))) {
    // A blacklisted slot keeps its current choice and loads nothing, but its tiles still get the
    // change event below.
    if (std::find(m->blacklistedSlots.begin(), m->blacklistedSlots.end(), adSize) == m->blacklistedSlots.end()) {
      const int extra = m->ExtraPositions(adSize);
      // Stored as a number relative to slotIdDecimalOffset, the same offset AdAt passes when it
      // asks for the letter. Position 0 is the main tile; position 1, on the next line, is the
      // first extra one and is chosen after lastSlotId has moved on.
      slot->lastSlotId = ChooseAdLetter(*slot, 0, extra, m->slotIdDecimalOffset) - m->slotIdDecimalOffset;
      slot->lastBackscreenId = ChooseAdLetter(*slot, 1, extra, m->slotIdDecimalOffset) - m->slotIdDecimalOffset;
      m->StartRoutine("LoadIASTextures", m->LoadTextures(adSize));
    }
    if (forceChangeActive) OnForceChangeWanted.Invoke(adSize);
  } else if (!m->downloadStarted && m->web && m->web->IsInternetReachable()) {
    Log::Info("Internet reachable, retrying IAS data download..");
    m->ReDownload();
  }
}

void IAS_Manager::RefreshActiveAdSlots() {
  // Slots are expected to be numbered from 1 without gaps; the loop ends at the first missing
  // number. Tiles already showing an ad keep it, as no change is forced.
  for (int slot = 1; data.FindSlot(slot); ++slot) RefreshBanners(static_cast<IASAdSize>(slot), false);
}

void IAS_Manager::ReDownload() {
  // Has to come before LoadCachedData, which replaces the data with what the preferences store
  // holds.
  ForceSave();
  OnIASForceReset.Invoke();
  StopAllRoutines();
  // Reset by hand, since a stopped download routine can no longer do it.
  listInFlight = false;
  animatedQueue.clear();
  // Ids start again from the beginning; LoadCachedData then sets the ads' own ids to -1, so none
  // points into the emptied list.
  textures.clear();
  adTextureInsertId = -1;
  LoadCachedData();
  StartRoutine("DownloadIASData", DownloadIASData());
}

bool IAS_Manager::IsDownloadingList() const { return listInFlight; }

int IAS_Manager::ExtraPositions(IASAdSize adSize) const {
  return adSize == IASAdSize::Square ? squareBackscreenAds : tallBackscreenAds;
}

// ---- what the tiles ask --------------------------------------------------------------------------

AdData* IAS_Manager::AdAt(IASAdSize adSize, int adOffset) {
  if (!supported) return nullptr;
  AdSlotData* slot = data.FindSlot(SlotNumber(adSize));
  if (!slot) return nullptr;
  // A letter of 0 means that no ad fits the position. The returned pointer leads into data, so it
  // must not be kept across a reload.
  const char16_t letter = ChooseAdLetter(*slot, adOffset, ExtraPositions(adSize), slotIdDecimalOffset);
  return letter ? slot->FindAd(letter) : nullptr;
}

bool IAS_Manager::IsAdReady(IASAdSize adSize, int adOffset) {
  IAS_Manager* m = instance;
  const AdData* ad = m ? m->AdAt(adSize, adOffset) : nullptr;
  // The range check also covers an id left over from before the textures were cleared.
  return ad && ad->isTextureReady && ad->adTextureId >= 0 && ad->adTextureId < static_cast<int>(m->textures.size());
}

std::shared_ptr<const UIImage> IAS_Manager::GetAdTexture(IASAdSize adSize, int adOffset) {
  if (!IsAdReady(adSize, adOffset)) return nullptr;
  // AdAt cannot be null here, because IsAdReady has just found the same ad.
  return instance->textures[static_cast<size_t>(instance->AdAt(adSize, adOffset)->adTextureId)].staticTexture;
}

int IAS_Manager::GetAdId(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  // OnImpression and OnClick ignore -1, so callers may pass the result straight on.
  return ad ? ad->adUniqueId : -1;
}

int IAS_Manager::GetAdTextureId(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  return ad ? ad->adTextureId : -1;
}

std::string IAS_Manager::GetAdURL(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  return ad ? ad->adUrl : "";
}

std::string IAS_Manager::GetAdPackageName(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  return ad ? ad->packageName : "";
}

std::string IAS_Manager::GetAdFilename(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  return ad ? ad->fileName : "";
}

bool IAS_Manager::IsAnimatedAdTexture(IASAdSize adSize, int adOffset) {
  const AdData* ad = instance ? instance->AdAt(adSize, adOffset) : nullptr;
  return ad && ad->hasAnimatedImage;
}

std::vector<IASAnimatedFrameData> IAS_Manager::GetAdTextureFrames(IASAdSize adSize, int adOffset) {
  // Without an ad the id is -1, which gives an empty list.
  return GetAnimatedFrames(GetAdTextureId(adSize, adOffset));
}

std::vector<IASAnimatedFrameData> IAS_Manager::GetAnimatedFrames(int adTextureId) {
  if (!instance || adTextureId < 0 || adTextureId >= static_cast<int>(instance->textures.size())) return {};
  // Returns a copy whose frames share ownership of their pictures, so a tile can go on showing
  // them after the manager clears its textures.
  return instance->textures[static_cast<size_t>(adTextureId)].animatedTextureFrames;
}

// ---- reports and store pages --------------------------------------------------------------------

void IAS_Manager::OnImpression(int adId) {
  // The insert comes last on purpose: an id is marked as reported only once the report can be
  // sent. A repeated id is then dropped, so several tiles with one ad send one report.
  if (adId < 0 || !supported || !web || !impressions.insert(adId).second) return;
  // Feed 3 and ad 12 give "/track/3/12" after the origin.
  pings.Send(*web, ServerOrigin() + "/track/" + std::to_string(feedNumber) + "/" + std::to_string(adId),
             advancedLogging);
}

void IAS_Manager::OnClick(int adId) {
  if (adId < 0 || !supported || !web || !clicks.insert(adId).second) return;
  pings.Send(*web, ServerOrigin() + "/click/" + std::to_string(feedNumber) + "/" + std::to_string(adId),
             advancedLogging);
}

void IAS_Manager::RetryFailedPings() {
  if (supported && web) pings.RetryFailedPings(*web);
}

void IAS_Manager::DoOpenURL(std::string url) { StartRoutine("OpenURL", OpenURLWhenReportsAreDone(std::move(url))); }

// Takes the address by value, because the coroutine runs on after the caller's string may have
// changed or gone.
Routine IAS_Manager::OpenURLWhenReportsAreDone(std::string url) {
  co_await WaitForNextFrame();
  // The click report should leave before the browser takes the player away.
  const double until = Time::RealtimeSinceStartup() + 2.0;
  while (pings.ActivePings() > 0 && Time::RealtimeSinceStartup() < until) co_await WaitForNextFrame();
  // Reached after at most about two seconds, even if reports are still running. The wait covers
  // all reports in flight, not just this click's.
  OpenUrl(url);
}

}  // namespace sv
