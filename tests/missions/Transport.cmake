# Treating the patient and taking them to hospital, in the job scene with the player, the stretcher
# and the mini-games.
sv_test(transport_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StretcherStepsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreatmentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheeledStretcherTest.cpp
  DEPS sv_missions sv_persistence sv_content)
target_compile_definitions(transport_test PRIVATE SV_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# The whole game: a job for each treatment tool played through with the keyboard and the mouse, and the wiring.
sv_test(transport_game_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccidentJobInGameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransportInGameTest.cpp
  DEPS sv_world)
