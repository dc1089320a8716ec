/*
 * Makes street names by joining a random stem from a fixed table to a random kind the caller
 * supplies, such as "Oak" and "Road". Each name goes into a shared set of used ones, and a draw
 * that is already there is thrown away and repeated, so one StreetNames object does not hand out
 * the same name twice.
 */
#include "maps/StreetNames.h"

namespace sv {

namespace {
// The generator picks stems by index, so adding, removing or reordering entries changes the names
// that the same random numbers give.
constexpr std::string_view kStems[] = {
    "Abbey",    "Acorn",     "Albion",    "Alder",     "Ambler",   "Anchor",    "Argyle",    "Ash",
    "Aspen",    "Aubrey",    "Avon",      "Barley",    "Beacon",   "Beech",     "Belgrave",  "Birch",
    "Blackthorn", "Bramble", "Brewer",    "Bridge",    "Brook",    "Burnside",  "Canal",     "Carlton",
    "Castle",   "Cedar",     "Chapel",    "Chestnut",  "Church",   "Clarence",  "Clover",    "Cobden",
    "College",  "Coopers",   "Copper",    "Cromwell",  "Crown",    "Dale",      "Denmark",   "Derwent",
    "Dover",    "Eden",      "Elder",     "Elm",       "Exeter",   "Fairfield", "Falcon",    "Fern",
    "Finch",    "Fletcher",  "Forge",     "Fox",       "Garden",   "Gilbert",   "Glebe",     "Grafton",
    "Granary",  "Granville", "Hamilton",  "Hanover",   "Harcourt", "Hawthorn",  "Hazel",     "Heath",
    "Heron",    "Highfield", "Holly",     "Ivy",       "Juniper",  "Kestrel",   "Kings",     "Lancaster",
    "Larch",    "Laurel",    "Lavender",  "Lime",      "Linden",   "Lombard",   "Magpie",    "Malthouse",
    "Manor",    "Maple",     "Market",    "Marsh",     "Meadow",   "Mercer",    "Mill",      "Milton",
    "Minster",  "Mulberry",  "Nelson",    "Newland",   "Norfolk",  "Oak",       "Orchard",   "Osprey",
    "Oxford",   "Paddock",   "Palmer",    "Park",      "Pelham",   "Pine",      "Plover",    "Poplar",
    "Portland", "Primrose",  "Priory",    "Quarry",    "Queens",   "Railway",   "Raven",     "Regent",
    "Ridge",    "River",     "Rowan",     "Russell",   "Saddler",  "Salisbury", "School",    "Sefton",
    "Shepherd", "Silver",    "Skylark",   "Sorrel",    "Spencer",  "Spring",    "Stanley",   "Station",
    "Sterling", "Stone",     "Sutton",    "Swallow",   "Sycamore", "Tanner",    "Thistle",   "Thornton",
    "Tower",    "Trinity",   "Tudor",     "Union",     "Vale",     "Vicarage",  "Victoria",  "Walnut",
    "Warren",   "Waterloo",  "Weaver",    "Welbeck",   "Wharf",    "Willow",    "Windsor",   "Wren",
    "Yew",      "York"};
}  // namespace

// `kinds` must hold at least one entry, as an empty span leaves no index to draw.
std::string StreetNames::Next(std::span<const std::string_view> kinds) {
  constexpr int stems = static_cast<int>(std::size(kStems));
  for (int tries = 0;; ++tries) {
    // Stem and kind are drawn in separate statements, which fixes the order in which they use up
    // random numbers. Every retry draws two more, so names already taken also shift what comes
    // after.
    const std::string_view stem = kStems[rng.Int(0, stems - 1)];
    const std::string_view kind = kinds[static_cast<size_t>(rng.Int(0, static_cast<int>(kinds.size()) - 1))];
    std::string name(stem);
    name.append(1, ' ').append(kind);  // appended, not added: GCC 12 warns falsely on the sum at -O2
    // Past a few hundred misses every combination is near taken: number the rest.
    if (tries > 400) name.append(1, ' ').append(std::to_string(tries));
    // A failed insert means the name is taken and the loop goes round again. From try 401 on the
    // count is part of the name, as in "Oak Road 401", and it grows with each miss, so the search
    // ends even when every plain pair is used.
    if (used.insert(name).second) return name;
  }
}

}  // namespace sv
