# The on-foot player, interiors and the driver's arms.
sv_test(onfoot_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DriverArmsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixedIKControllerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FootstepsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InteriorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerAnimationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerDragTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerLookTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerWalkTest.cpp
  DEPS sv_onfoot sv_people sv_physics sv_vehicle_platform sv_audio sv_audio_platform sv_medical
       sv_player sv_game sv_vehicles sv_persistence sv_render sv_ui sv_prefs)
target_compile_definitions(onfoot_test PRIVATE SV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
