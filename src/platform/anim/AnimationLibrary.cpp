/*
 * Sorts the .json files of one folder into clips and controllers, parses the clips, then parses
 * the controllers against the clips already read. An error stored in load.Error stops the
 * remaining reading, because every later file is skipped while it is set. Controllers must come
 * second: their lookup goes into the clip map as it stands at that moment. The library is built in
 * a local and moved into the result only when no step failed.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/anim/AnimationClipFile.h"
#include "platform/anim/AnimatorControllerFile.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

constexpr std::string_view kClipSuffix = ".clip.json";
constexpr std::string_view kControllerSuffix = ".controller.json";

// The name must be strictly longer than the suffix, so a file called just ".clip.json" has no clip
// name and is reported as a stray .json file instead.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// An empty file counts as read and gives empty text, so judging it is left to the parser.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

}  // namespace

AnimationLibraryLoad AnimationLibrary::LoadDirectory(const std::filesystem::path& directory,
                                                     const AnimationContentRules& rules) {
  AnimationLibraryLoad load;
  const std::string folder = directory.filename().string();
  std::vector<std::filesystem::path> clipFiles, controllerFiles;
  std::error_code ec;
  // The error_code overloads end the loop on an unreadable folder where the plain ones would
  // throw; ec is looked at once the loop is over.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWith(name, kClipSuffix)) {
      clipFiles.push_back(it->path());
    } else if (EndsWith(name, kControllerSuffix)) {
      controllerFiles.push_back(it->path());
    } else if (EndsWith(name, ".json")) {
      load.Error = folder + "/" + name + ": $: neither a clip (" + std::string(kClipSuffix) + ") nor a controller (" +
                   std::string(kControllerSuffix) + ")";
      break;
    }
  }
  if (ec) load.Error = folder + ": the folder cannot be read";
  // Directory order is unspecified. Sorting makes the same file be reported each time when several
  // are broken.
  std::sort(clipFiles.begin(), clipFiles.end());
  std::sort(controllerFiles.begin(), controllerFiles.end());

  AnimationLibrary library;
  auto readEach = [&](const std::vector<std::filesystem::path>& files, std::string_view suffix, auto parse) {
    for (const std::filesystem::path& file : files) {
      if (!load.Error.empty()) return;
      const std::string fileName = file.filename().string();
      const std::string label = folder + "/" + fileName;
      // "Walk.clip.json" has 14 characters and the suffix 10, which leaves "Walk".
      const std::string name = fileName.substr(0, fileName.size() - suffix.size());
      std::string text;
      if (!ReadText(file, text)) {
        load.Error = label + ": the file cannot be read";
        return;
      }
      // An empty string from the parser lets the loop go on; anything else ends it at the check
      // above.
      load.Error = parse(text, label, name);
    }
  };
  readEach(clipFiles, kClipSuffix, [&](const std::string& text, const std::string& label, const std::string& name) {
    AnimationClipLoad clip = ParseAnimationClip(text, label, name, rules);
    if (clip.Ok()) library.clips.emplace(name, std::move(clip.Clip));
    return clip.Error;
  });
  // Refers to the local library, so it must not be used once the library has been moved out below.
  const AnimationClipLookup lookup = [&](std::string_view name) { return library.FindClip(name); };
  readEach(controllerFiles, kControllerSuffix,
           [&](const std::string& text, const std::string& label, const std::string& name) {
             AnimatorControllerLoad controller = ParseAnimatorController(text, label, name, lookup, rules);
             if (controller.Ok()) library.controllers.emplace(name, std::move(controller.Controller));
             return controller.Error;
           });
  if (load.Ok()) {
    load.Library = std::move(library);
  } else {
    Log::Error("anim: " + load.Error);
  }
  return load;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
  auto it = controllers.find(name);
  return it == controllers.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips) names.push_back(name);
  return names;
}

std::vector<std::string> AnimationLibrary::ControllerNames() const {
  std::vector<std::string> names;
  for (const auto& [name, controller] : controllers) names.push_back(name);
  return names;
}

}  // namespace sv
