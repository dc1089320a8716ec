#pragma once
// Internal to the renderer: GLSL 3.30 sources of its programs.

namespace sv::Shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kStreamVertex;
extern const char* const kStreamFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;
}  // namespace sv::Shaders
