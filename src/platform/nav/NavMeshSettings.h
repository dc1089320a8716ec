#pragma once
// How a navigation mesh is voxelised and simplified. The defaults suit road surfaces for cars on a
// city map; a pavement mesh for people takes a smaller agent radius.

namespace sv {

struct NavMeshSettings {
  float CellSize = 0.5f;        ///< Metres, horizontal voxel size (0.05..5).
  float CellHeight = 0.2f;      ///< Metres, vertical voxel size (0.05..5).
  float AgentHeight = 2.0f;     ///< Metres of headroom the mesh needs.
  float AgentRadius = 0.5f;     ///< Metres the mesh stays away from its outer edge.
  float AgentMaxClimb = 0.4f;   ///< Metres of step (a kerb) still walked over.
  float AgentMaxSlope = 45.0f;  ///< Degrees; steeper triangles are left out.
  float TileSize = 128.0f;      ///< Metres per square tile; only tiles with geometry are built.
  float RegionMinSize = 8.0f;   ///< Cells (side of a square): smaller islands are dropped.
  float RegionMergeSize = 20.0f;  ///< Cells: regions below this merge into their neighbours.
  float EdgeMaxLength = 12.0f;    ///< Metres; longer outline edges are split.
  float EdgeMaxError = 1.3f;      ///< Cells the simplified outline may stray from the voxels.
  float DetailSampleDistance = 6.0f;  ///< Cells between height samples of the detail mesh.
  float DetailSampleMaxError = 1.0f;  ///< Cell heights the detail mesh may stray from the surface.
};

}  // namespace sv
