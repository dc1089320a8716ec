/*
 * Runs the decoding of an animated picture as a state machine that the caller advances with Step
 * until it returns false, checking Succeeded before using the frames. Opening parses the animation
 * and then loads cached frame files if the full set exists, or else decodes the frames and writes
 * those files. A bad cached frame switches from loading to decoding, while an error in the
 * animation itself ends in Failed.
 */
#include "houseads/AnimatedAdDecoder.h"

#include "houseads/AdNames.h"
#include "houseads/IASCacheFolder.h"
#include "platform/core/Log.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/PngEncoder.h"

namespace sv {
namespace {

// 16 MiB, applied to the animation file and to each cached frame file alike.
constexpr size_t MaxPictureFileBytes = 16u << 20;

}  // namespace

AnimatedAdDecoder::AnimatedAdDecoder(IASCacheFolder& cache, std::string name, ImageLimits imageLimits,
                                     bool compressLoadedTextures)
    : folder(cache), fileName(std::move(name)), limits(imageLimits), compress(compressLoadedTextures) {}

std::string AnimatedAdDecoder::FilePath() const { return (folder.Path() / PictureFileName(fileName)).string(); }

// Dropping the frames collected so far means a failed decoder holds no partial animation.
void AnimatedAdDecoder::Fail() {
  state = State::Failed;
  frames.clear();
  decoder.reset();
}

bool AnimatedAdDecoder::Step() {
  switch (state) {
    case State::Open: Open(); break;
    case State::LoadFrames: LoadFrame(); break;
    case State::DecodeFrames: DecodeFrame(); break;
    case State::Done:
    case State::Failed: return false;
  }
  // The state is tested after the work, so the step that finishes the last frame already returns
  // false.
  return state != State::Done && state != State::Failed;
}

void AnimatedAdDecoder::Open() {
  IASCacheFolder::ReadResult file = folder.Read(PictureFileName(fileName), MaxPictureFileBytes);
  if (file.status == IASCacheFolder::ReadResult::Status::Missing) {
    Log::Warning("Animated IAS texture " + FilePath() + " doesn't exist on disk!");
    return Fail();
  }
  if (file.status == IASCacheFolder::ReadResult::Status::Failed) {
    Log::Warning("Failed to read cached IAS texture " + FilePath() + " - " + file.reason);
    return Fail();
  }
  if (file.bytes.empty()) {
    Log::Warning("Failed to read animated IAS texture " + FilePath() + " from disk!");
    return Fail();
  }
  if (!HasPngSignature(file.bytes)) {
    Log::Error("Invalid PNG! The loaded image was not a valid PNG/APNG format.");
    return Fail();
  }
  // The bytes are moved away here, so the empty and signature checks have to come before.
  Expected<ApngDecoder> opened = ApngDecoder::Open(std::move(file.bytes), limits);
  if (!opened) {
    Log::Error("IAS animated texture " + FilePath() + " refused - " + opened.Error());
    return Fail();
  }
  if (!opened.Value().IsAnimated()) {
    Log::Error("Invalid PNG! fcTL information missing before image data chunk!");
    return Fail();
  }
  decoder.emplace(std::move(opened).Value());
  // Delays are taken from the animation now because the cached frame files hold only pictures;
  // loading needs them as much as decoding does.
  for (int i = 0; i < decoder->FrameCount(); ++i) delays.push_back(decoder->Frame(i).DelaySeconds());
  bool cached = true;
  // Frame files count from 1, and the search ends at the first one missing, since a partial set is
  // not used.
  for (int n = 1; n <= decoder->FrameCount() && cached; ++n) cached = folder.Exists(FrameFileName(fileName, n));
  if (cached) {
    state = State::LoadFrames;
  } else {
    StartDecoding();
  }
}

void AnimatedAdDecoder::StartDecoding() {
  const std::string prefix = "IAS_" + NameWithoutExtension(fileName) + "_frame_";
  // Removal goes by prefix rather than by frame count, so higher-numbered files left by a longer
  // animation of the same name go too.
  for (const std::string& name : folder.List())
    if (name.starts_with(prefix)) folder.Remove(name);
  // Frames loaded before the damaged one are dropped because decoding begins again at the first
  // frame, the decoder not having advanced during loading.
  frames.clear();
  state = State::DecodeFrames;
}

void AnimatedAdDecoder::LoadFrame() {
  const int n = static_cast<int>(frames.size()) + 1;
  const std::string name = FrameFileName(fileName, n);
  IASCacheFolder::ReadResult file = folder.Read(name, MaxPictureFileBytes);
  Expected<Image> image = file.status == IASCacheFolder::ReadResult::Status::Ok
                              ? DecodePng(file.bytes, limits)
                              : Expected<Image>::Failure(file.reason);
  // A frame file can be a valid PNG and still not belong to this animation, so its size must match
  // as well.
  if (!image || image.Value().Width != decoder->Width() || image.Value().Height != decoder->Height()) {
    // A damaged frame cache is rebuilt from the animation itself.
    Log::Error("Cached animation frame " + name + " could not be loaded - " +
               (image ? std::string("wrong size") : image.Error()));
    return StartDecoding();
  }
  // The index is evaluated before the push: with two frames held, the third takes delays[2].
  frames.push_back({MakeAdTexture(std::move(image).Value()), static_cast<float>(delays[frames.size()])});
  if (static_cast<int>(frames.size()) == decoder->FrameCount()) state = State::Done;
}

void AnimatedAdDecoder::DecodeFrame() {
  // Read before decoding advances the count, so n is the number, from 1, of the frame about to be
  // decoded, and its delay is at n - 1.
  const int n = decoder->DecodedCount() + 1;
  Expected<Image> frame = decoder->DecodeNextFrame();
  if (!frame) {
    Log::Error("IAS animated texture " + FilePath() + " frame " + std::to_string(n) + " failed - " + frame.Error());
    return Fail();
  }
  const std::string name = FrameFileName(fileName, n);
  Expected<std::vector<uint8_t>> png = EncodePng(frame.Value());
  const std::string written = png ? folder.Write(name, png.Value()) : png.Error();
  // A failed write is only logged, as the frame in memory is still used; if the file is missing
  // next time, the frames are decoded again.
  if (!written.empty()) Log::Warning("IAS failed to create cached frame texture - " + written);
  if (compress && (!IsPowerOfTwo(frame.Value().Width) || !IsPowerOfTwo(frame.Value().Height)))
    Log::Warning("Cached animation frame " + name + " is incorrectly sized for compression!");
  // The image is moved into the texture here, so encoding and the size check must be done with it
  // first.
  frames.push_back({MakeAdTexture(std::move(frame).Value()), static_cast<float>(delays[static_cast<size_t>(n - 1)])});
  if (decoder->DecodedCount() == decoder->FrameCount()) state = State::Done;
}

}  // namespace sv
