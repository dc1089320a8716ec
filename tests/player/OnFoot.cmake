# The on-foot player, interiors and the driver's arms.
sv_test(onfoot_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DriverArmsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InteriorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerLookTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerWalkTest.cpp
  DEPS sv_onfoot sv_people sv_physics sv_vehicle_platform sv_audio sv_audio_platform)
target_compile_definitions(onfoot_test PRIVATE SV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
