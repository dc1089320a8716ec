# The trailer, cargo, rope and damage tests.
list(APPEND SV_VEHICLES_TRAILER_TESTS
  CargoTest.cpp
  CrashReportTest.cpp
  GibTest.cpp
  LoaderTest.cpp
  RammingTargetTest.cpp
  RopeTest.cpp
  TrailerTest.cpp)
