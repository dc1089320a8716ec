# The city's and the vehicle looks' tests.
list(APPEND SV_WORLD_CITY_TESTS CityBuilderTest.cpp CityRenderTest.cpp VehicleModelTest.cpp)
