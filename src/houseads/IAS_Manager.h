#pragma once
// House adverts for the maker's other games. The manager picks the feed for the store the game came
// from, downloads the ad list (over HTTPS, polled each frame: a slow or missing server never holds a
// frame up), merges it with the copy cached last run, downloads and caches the pictures, rotates the
// ads of each slot, decodes animated pictures, and reports impressions and clicks once per run.
//
// Wiring into a running game, all direct calls:
//   const HouseAdsSettings settings = LoadHouseAdsSettings(contentDir / "houseads.json");
//   if (settings.Enabled)
//     scene.CreateGameObject("IAS_Manager")->AddComponent<IAS_Manager>()->Configure(settings, dataDir / "houseads");
//   IAS_Manager::RefreshBanners(IASAdSize::Square, false);       // level entry, back screen, buttons
//   CreateHouseAdTile(menuPanel, "AdTile", IASAdSize::Square, 0, 256, 256);  // a tile on a screen
//   entry.IASHandler = [tile = Ref<IAS_Handler>(tile)] { if (tile) tile->OnControllerSelect(); };

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "houseads/AdData.h"
#include "houseads/HouseAdsSettings.h"
#include "houseads/IASAdSize.h"
#include "houseads/IASCacheFolder.h"
#include "houseads/IASFeedChoice.h"
#include "houseads/IASPings.h"
#include "houseads/IASTextureData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/image/Image.h"

namespace sv {

class WebClient;

class IAS_Manager : public Behaviour {
 public:
  enum class Platform : int32_t { Standard = 0, TV = 1 };

  /// The first manager created; later ones destroy themselves. Cleared when it is destroyed.
  static IAS_Manager* instance;

  IAS_Manager();
  ~IAS_Manager() override;

  // Raised on the main thread, from the manager's routines or from RefreshBanners.
  /// A list arrived (or the cached one is in use offline); the slots are refreshed right after.
  static Event<> OnIASDataReady;
  /// A picture of that size is ready (or was already, when a refresh found nothing to load).
  static Event<IASAdSize> OnIASImageDownloaded;
  /// Tiles of that size should drop their picture and show the ad now at their position.
  static Event<IASAdSize> OnForceChangeWanted;
  /// Everything is being downloaded again: tiles drop their pictures.
  static Event<> OnIASForceReset;
  /// The frames of picture `adTextureId` are decoded (GetAnimatedFrames).
  static Event<int> OnAnimatedTexturesReady;

  // ---- settings: set them (or call Configure) before the first frame -------------------------
  int internalScriptVersion = 34;
  Platform platform = Platform::Standard;
  /// The code of the first ad letter ('a').
  int slotIdDecimalOffset = 97;
  bool advancedLogging = false;
  bool enableAnimatedAdSupport = true;
  /// Pictures with power-of-two sides are cached on disk; the desktop renderer uploads RGBA either
  /// way, so this only decides the "incorrectly sized for compression" warning of animation frames.
  bool compressLoadedTextures = true;
  /// Extra positions shown for each size (back-screen tiles).
  int squareBackscreenAds = 3;
  int tallBackscreenAds = 0;
  /// Sizes whose rotation does not advance on a refresh.
  std::vector<IASAdSize> blacklistedSlots;
  /// The game's bundle id and version (the app's own; the settings file gives them on the desktop).
  std::string bundleId = HouseAdsSettings{}.BundleId;
  std::string appVersion = HouseAdsSettings{}.AppVersion;
  /// The store the game came from, the two house-ad servers (https origins), the folder pictures are
  /// cached in and its size cap, a PEM file to trust instead of the system's (tests), and whether
  /// reachability asks for a network interface (tests on loopback turn it off).
  AppStore appStore = AppStore::Other;
  std::string feedHost = HouseAdsSettings{}.FeedHost;
  std::string secondBrandFeedHost = HouseAdsSettings{}.SecondBrandFeedHost;
  /// Empty: "houseads" in the game's data folder.
  std::filesystem::path persistentDataPath;
  uint64_t cacheSizeCapBytes = 32u << 20;
  std::string caFile;
  bool requireNetworkInterface = true;
  /// Seconds (real time) before the list and picture requests give up.
  double listTimeoutSeconds = 15.0;
  double pictureTimeoutSeconds = 30.0;
  /// The device's package lists for "com.tamsel." and "com.dorvanegames." (comma-separated); a
  /// desktop has no installed apps, so both stay empty there.
  std::string installedTamselPackages;
  std::string installedDorvanePackages;

  /// Copies the settings file's values; `cacheFolder` becomes persistentDataPath.
  void Configure(const HouseAdsSettings& settings, const std::filesystem::path& cacheFolder);

  // ---- the game's calls ------------------------------------------------------------------------
  /// Advances the rotation of `adSize` and loads its pictures; with `forceChangeActive` the tiles of that
  /// size drop their picture and show the new ad. When the list never arrived and the network is up,
  /// downloads it again instead. Nothing without a manager or house-ad support. Main thread, any time.
  static void RefreshBanners(IASAdSize adSize, bool forceChangeActive = false);
  /// RefreshBanners(size, false) for every slot that exists.
  void RefreshActiveAdSlots();
  /// Sends the reports that failed earlier again (also done every minute while any wait).
  void RetryFailedPings();

  // ---- what the tiles ask: the ad now at (adSize, adOffset); offset 0 is the main position --------
  static bool IsAdReady(IASAdSize adSize, int adOffset);
  static std::shared_ptr<const UIImage> GetAdTexture(IASAdSize adSize, int adOffset);
  static int GetAdId(IASAdSize adSize, int adOffset);
  static int GetAdTextureId(IASAdSize adSize, int adOffset);
  static std::string GetAdURL(IASAdSize adSize, int adOffset);
  static std::string GetAdPackageName(IASAdSize adSize, int adOffset);
  static std::string GetAdFilename(IASAdSize adSize, int adOffset);
  static std::vector<IASAnimatedFrameData> GetAdTextureFrames(IASAdSize adSize, int adOffset);
  static bool IsAnimatedAdTexture(IASAdSize adSize, int adOffset);
  /// The decoded frames of picture `adTextureId` (empty until OnAnimatedTexturesReady for it).
  static std::vector<IASAnimatedFrameData> GetAnimatedFrames(int adTextureId);

  /// Reports an impression or a click of `adId` to the server, once per id and run (negative ids and
  /// unsupported stores are ignored).
  void OnImpression(int adId);
  void OnClick(int adId);
  /// Opens `url` in the browser after a frame, once running reports are done (at most 2 s later).
  void DoOpenURL(std::string url);
  /// Asks for the frames of animated picture `adTextureId`; OnAnimatedTexturesReady(adTextureId) is
  /// raised when they are there (at once when they already are).
  void LoadAnimatedTextures(int adTextureId, IASAdSize adSize, int adOffset);
  /// Writes "IASAdvertData" now (when there is data) and cancels a scheduled save.
  void ForceSave();

  // ---- state ---------------------------------------------------------------------------------
  bool storeSupportsIAS() const { return supported; }
  /// The feed number; 0 before it is chosen.
  int activeSlotId() const { return feedNumber; }
  const std::string& activeJsonURL() const { return listUrl; }
  const std::vector<std::string>& installedApps() const { return installed; }
  const AdJsonFileData& advertData() const { return data; }
  const std::vector<IASTextureData>& advertTextures() const { return textures; }
  const std::set<int>& loggedImpressions() const { return impressions; }
  const std::set<int>& loggedClicks() const { return clicks; }
  const std::map<std::string, int>& failedPingURLs() const { return pings.FailedPingURLs(); }
  int activePings() const { return pings.ActivePings(); }
  int framesUntilIASSave() const { return saveCountdown; }
  bool hasStartedIASDataDownloadThisSession() const { return downloadStarted; }
  /// The ad list request is in flight.
  bool IsDownloadingList() const;
  /// The client the manager's requests go through (made at Start).
  WebClient* Web() const { return web.get(); }

  /// The limits a house-advert picture must keep.
  static ImageLimits PictureLimits();

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr int FramesBeforeFeedChoice = 20;
  static constexpr int FramesBeforeSave = 200;

  Routine Init();
  Routine DownloadIASData();
  Routine LoadTextures(IASAdSize adSize);
  Routine DecodeAnimatedTextures();
  Routine OpenURLWhenReportsAreDone(std::string url);

  void ReadInstalledPackages();
  void LoadCachedData();
  void ReDownload();
  void ListFailed(const std::string& analyticsError, const std::string& logError);
  void CommitList(AdJsonFileData merged);
  bool LoadCachedPicture(AdData& ad, IASAdSize adSize, std::shared_ptr<const UIImage>& picture);
  std::string StorePicture(AdData& ad, std::span<const uint8_t> bytes, const Image& image);
  void AddTexture(AdData& ad, std::shared_ptr<const UIImage> picture, IASAdSize adSize);
  int ExtraPositions(IASAdSize adSize) const;
  AdData* AdAt(IASAdSize adSize, int adOffset);
  std::string ServerOrigin() const;
  void SaveIASData();

  bool duplicate = false;
  bool supported = false;
  int feedNumber = 0;
  bool secondBrand = false;
  std::string listUrl;
  std::vector<std::string> installed;
  AdJsonFileData data;
  bool cacheLoaded = false;
  std::vector<IASTextureData> textures;
  int adTextureInsertId = -1;
  std::set<int> impressions;
  std::set<int> clicks;
  IASPings pings;
  int saveCountdown = -1;
  bool hasQuitForceSaveBeenCalled = false;
  bool downloadStarted = false;
  bool listInFlight = false;
  std::vector<AnimatedTextureQueueData> animatedQueue;
  double pingRetryClock = 0.0;
  std::unique_ptr<WebClient> web;
  std::optional<IASCacheFolder> cache;
};

}  // namespace sv
