#pragma once
// The game's own people content, read once for the whole test program.

#include <gtest/gtest.h>

#include "people/PeopleLibrary.h"

namespace sv::test {

inline const PeopleLibrary& GamePeople() {
  static const PeopleLibraryLoad load = PeopleLibrary::Load(SV_CONTENT_DIR);
  if (!load.Ok()) throw std::runtime_error("the game's people content does not load: " + load.Error);
  return *load.Library;
}

}  // namespace sv::test
