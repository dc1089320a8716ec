# The on-foot player's physics step and the driver's arms.
sv_bench(onfoot_bench
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OnFootBench.cpp
  DEPS sv_onfoot sv_people sv_physics sv_core)
target_compile_definitions(onfoot_bench PRIVATE SV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
