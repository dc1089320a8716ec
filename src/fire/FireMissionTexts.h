#pragma once
// What the fire jobs say to the player: the call of each fire location, the driving briefs and the
// endings' toasts.

#include <string_view>

namespace sv::FireMissionTexts {

/// The call for location `id` (its index in the manager's FireGroups); the eleven locations of the
/// first map in this order have their own, any other id the general one.
std::string_view Prompt(int id);
/// How many locations have a call of their own.
inline constexpr int PromptCount = 11;

inline constexpr std::string_view FollowArrowBrief = "Follow the GPS arrow to the fire!";
inline constexpr std::string_view ParkBrief = "Park the fire truck and get out.";
inline constexpr std::string_view CompletedToast = "Job Completed!\nAll fires were extinguished!";
inline constexpr std::string_view FailedToastPrefix = "Job Failed!\n";
inline constexpr std::string_view OutOfTimeReason = "You ran out of time!";
/// The call's icon in the prompt.
inline constexpr std::string_view PromptIconSprite = "fire_1f525";

}  // namespace sv::FireMissionTexts
