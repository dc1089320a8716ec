# The trailer's cargo and the crash detector.
list(APPEND SV_VEHICLES_TRAILER_SOURCES
  CollisionDetector.cpp
  ParentOnEnter.cpp
  RandomItemSpawner.cpp)
