# The city builder, and the vehicles' looks.
list(APPEND SV_WORLD_CITY_SOURCES CityBuilder.cpp CityCells.cpp CityLandmarks.cpp CityLoader.cpp CityMeshBatch.cpp CityView.cpp VehicleModel.cpp)
list(APPEND SV_WORLD_CITY_DEPS sv_maps sv_render sv_physics sv_vehicle_platform sv_vehicles)
# Most of the game's tests build the whole of Wrenfield: even the debug build optimises the builder.
set_source_files_properties(CityBuilder.cpp CityCells.cpp CityLandmarks.cpp CityMeshBatch.cpp
                            DIRECTORY ${CMAKE_CURRENT_LIST_DIR} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Debug>:-O2>)
