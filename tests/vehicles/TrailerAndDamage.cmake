# The trailer, cargo and crash tests.
list(APPEND SV_VEHICLES_TRAILER_TESTS
  CargoTest.cpp
  CrashReportTest.cpp
  LoaderTest.cpp
  TrailerTest.cpp)
