# Treating the patient and taking them to hospital: the treatment, stretcher and hospital steps, the
# stretcher itself and the patient figures.
target_sources(sv_missions PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BackdoorDestination.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HealPerson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HospitalDestination.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadOntoStretcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatientFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatientTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StretcherCollisionDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StretcherObstacles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WheeledStretcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WheeledStretcherBuilder.cpp)
target_link_libraries(sv_missions PUBLIC sv_onfoot sv_people sv_anim)
