/*
 * Loads the looks and animation data and hands out finished figures dressed and animated by name.
 * Load reads both sources and, only when both succeed, constructs the library, which prepares one
 * paint for each look. The two build methods turn names into a look index and a controller, then
 * pass these to the free builder functions. After construction the shown methods only read the
 * shared lists.
 */
#include "people/PeopleLibrary.h"

#include "people/FigureLookFile.h"
#include "people/HumanBones.h"
#include "platform/core/Log.h"

namespace sv {

AnimationContentRules PeopleLibrary::AnimationRules() {
  AnimationContentRules rules;
  rules.Skeletons = {HumanSkeleton(), ArmsSkeleton()};
  rules.Operations = {{"PauseAnimatingForQTE", true}, {"AnimationComplete", false}};
  return rules;
}

// Stops at the first failure, so Error describes one source only and Library stays empty. Check
// Ok() before using Library.
PeopleLibraryLoad PeopleLibrary::Load(const std::filesystem::path& contentDirectory) {
  PeopleLibraryLoad load;
  FigureLookLoad looks = LoadFigureLooks(contentDirectory / "people.json");
  if (!looks.Ok()) {
    load.Error = looks.Error;
    return load;
  }
  AnimationLibraryLoad animations = AnimationLibrary::LoadDirectory(contentDirectory / "anim", AnimationRules());
  if (!animations.Ok()) {
    load.Error = animations.Error;
    return load;
  }
  load.Library = PeopleLibrary(std::move(looks.Looks), std::move(*animations.Library));
  return load;
}

// Paints are made from the member list, since lookList has already been moved from. Each is pushed
// in look order, so paints[i] belongs to looks[i].
PeopleLibrary::PeopleLibrary(std::vector<FigureLook> lookList, AnimationLibrary animationLibrary)
    : looks(std::move(lookList)), animations(std::move(animationLibrary)) {
  for (const FigureLook& look : looks) paints.push_back(FigurePaint::For(look));
}

const FigureLook* PeopleLibrary::FindLook(std::string_view name) const {
  for (const FigureLook& look : looks)
    if (look.Name == name) return &look;
  return nullptr;
}

int PeopleLibrary::LookIndex(std::string_view name) const {
  for (size_t i = 0; i < looks.size(); ++i)
    if (looks[i].Name == name) return static_cast<int>(i);
  Log::Error("people: no look \"" + std::string(name) + "\" in people.json");
  return -1;
}

std::shared_ptr<const AnimatorController> PeopleLibrary::Controller(std::string_view name) const {
  auto controller = animations.FindController(name);
  if (!controller) Log::Error("people: no controller \"" + std::string(name) + "\" in the animation folder");
  return controller;
}

// Both names are looked up before a bad look returns, so one call logs both mistakes. An empty
// controller name skips the lookup and leaves motion null.
Figure PeopleLibrary::Build(Scene& scene, Transform* parent, std::string name, std::string_view look,
                            std::string_view controller) const {
  const int index = LookIndex(look);
  std::shared_ptr<const AnimatorController> motion;
  if (!controller.empty() && !(motion = Controller(controller))) return {};
  if (index < 0) return {};
  const auto i = static_cast<size_t>(index);
  return BuildFigure(scene, parent, std::move(name), looks[i], paints[i], std::move(motion));
}

Figure PeopleLibrary::BuildFirstPersonArms(Transform& eye, std::string_view look) const {
  const int index = LookIndex(look);
  auto motion = Controller(PeopleNames::ArmsController);
  if (index < 0 || !motion) return {};
  const auto i = static_cast<size_t>(index);
  // The sv:: qualifier is needed because the member function of the same name hides the free one.
  return sv::BuildFirstPersonArms(eye, looks[i], paints[i], std::move(motion));
}

}  // namespace sv
