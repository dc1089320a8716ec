# The city generator and builder, and the vehicles' looks.
list(APPEND SV_WORLD_CITY_SOURCES CityLayout.cpp CityGenerator.cpp CityMeshBatch.cpp CityBuilder.cpp VehicleModel.cpp)
list(APPEND SV_WORLD_CITY_DEPS sv_render sv_physics sv_vehicle_platform sv_vehicles)
