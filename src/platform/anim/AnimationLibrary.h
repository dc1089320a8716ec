#pragma once
// Every clip and controller of a folder (the game's is content/anim/), read and checked as a whole:
// one broken file fails the lot, so nothing is ever built from half-read animation content.
// Files named <Name>.clip.json are clips and <Name>.controller.json controllers; controllers find
// their clips by name among the folder's clips. Other .json files are an error; other files are
// ignored (notes, a README).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationContentRules.h"
#include "platform/anim/AnimatorController.h"

namespace sv {

struct AnimationLibraryLoad;

class AnimationLibrary {
 public:
  /// Reads the folder (clips first, then controllers, each in file-name order); logs the error once
  /// on failure.
  static AnimationLibraryLoad LoadDirectory(const std::filesystem::path& directory, const AnimationContentRules& rules);

  /// Null when absent.
  std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
  std::vector<std::string> ClipNames() const;
  std::vector<std::string> ControllerNames() const;

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

struct AnimationLibraryLoad {
  std::optional<AnimationLibrary> Library;
  /// Empty on success; otherwise "<folder>/<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

}  // namespace sv
