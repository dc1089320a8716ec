# The player on foot, interiors and the driver's arms: a library of their own, so they sit below the game
# flow that creates them.
sv_library(sv_onfoot
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DriverSeatBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriveyDetectSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DriveyTootToot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FirstPersonTools.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixedIKController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FollowTransform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InteriorController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InteriorDoor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnFootControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnFootPlayerBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerDragListener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerFootsteps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerHandler.cpp
  DEPS sv_core sv_math sv_physics sv_anim sv_people sv_render sv_vehicle_platform sv_audio sv_audio_platform
       sv_medical sv_ui sv_player sv_screens sv_input)
