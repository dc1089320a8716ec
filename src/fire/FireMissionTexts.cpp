/*
 * Maps a fire location's index to the sentence that announces it, using a compile-time table and
 * one general sentence for indexes outside it.
 */
#include "fire/FireMissionTexts.h"

#include <array>

namespace sv::FireMissionTexts {

namespace {

// An entry's position is its id, so reordering the table changes which place gets announced. More
// than PromptCount entries would not compile, but fewer would, leaving empty text at the end.
constexpr std::array<std::string_view, PromptCount> kPrompts = {
    "[FFAA11]Calling all units![-] Office-block fire reported on Westhill Road.",
    "Fire reported near Downtown Bay! [FFAA11]Awaiting immediate response![-]",
    "Fire has broken out in Dalorium Museum. [FFAA11]Available units please respond![-]",
    "Fire reported in the Holsten Apartment Complex. [FFAA11]Available units please respond![-]",
    "House fire on Kesslington Lane. [FFAA11]Awaiting immediate response![-]",
    "[FFAA11]Available units please respond.[-] A fire has started on Wellington Way",
    "[FFAA11]Awaiting immediate response![-] Fire reported from a residential house Callo Close!",
    "Fire reported in Meville Moor. [FFAA11]Available units please respond![-]",
    "Burning vehicle reported on Rosebank Road! [FFAA11]Available units please respond![-]",
    "[FFAA11]Local units![-] Burning vehicle reported near Catsburg Close!",
    "[FFAA11]Calling all units![-] Vehicle fire reported on Raffles Road!",
};

constexpr std::string_view kOtherPrompt = "A fire has been reported! [FFAA11]All available units please respond![-]";

}  // namespace

std::string_view Prompt(int id) {
  // Both bounds are tested before the cast, because -1 as a size_t would be a huge index. Id 10
  // gets the last entry; -1 and 11 get the general call.
  return id >= 0 && id < PromptCount ? kPrompts[static_cast<size_t>(id)] : kOtherPrompt;
}

}  // namespace sv::FireMissionTexts
