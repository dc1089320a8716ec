#pragma once
// An authored template the game copies at run time (cargo pieces, the broken pieces of a prop): a
// builder that makes a fresh object tree in the scene. The world turns content into these.

#include <functional>

namespace sv {

class GameObject;
class Scene;
class Transform;

/// Builds one copy under `parent` (the scene root when null) with a zero local pose and returns its
/// root object; may return null when the content it was made from is unusable.
using ObjectTemplate = std::function<GameObject*(Scene& scene, Transform* parent)>;

}  // namespace sv
