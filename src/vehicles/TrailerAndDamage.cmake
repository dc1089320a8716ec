# The trailer's cargo and rope, and the damage and destruction components.
list(APPEND SV_VEHICLES_TRAILER_SOURCES
  AmbulanceDestructable.cpp
  BurstEffect.cpp
  CollisionDetector.cpp
  GibHandler.cpp
  GibPhysicsHandler.cpp
  ParentOnEnter.cpp
  PlayerDestructable.cpp
  RandomItemSpawner.cpp
  RopeHandler.cpp
  RopeJoint.cpp)
