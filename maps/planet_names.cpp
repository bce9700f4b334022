/*
 * Defines the names of neutral planets; explicit map codes carry them, so reordering the table
 * changes the maps that the tests pin.
 */
#include "maps/planet_names.h"

namespace velmora {

// Fewer than 58 entries would still compile and leave empty names at the end.
const std::array<std::string_view, 58> kPlanetNames = {
    "Lyra",     "Mira",    "Vela",    "Corvus",  "Pavo",    "Ara",     "Orion",   "Carina",
    "Draco",    "Lupus",   "Vega",    "Eridanus", "Phoenix", "Cetus",  "Aquila",  "Indus",
    "Hydra",    "Perseus", "Dorado",  "Norma",   "Fornax",  "Cygnus",  "Pyxis",   "Volans",
    "Crux",     "Pictor",  "Lacerta", "Apus",    "Altair",  "Deneb",   "Rigel",   "Spica",
    "Sirius",   "Albireo", "Atlas",   "Maia",    "Electra", "Merak",   "Dubhe",   "Izar",
    "Alcor",    "Mizar",   "Capella", "Alhena",  "Castor",  "Pollux",  "Alnair",  "Alnilam",
    "Algol",    "Enif",    "Saiph",   "Atria",   "Nashira", "Sargas",  "Hadar",   "Rasalas",
    "Menkent",  "Zosma",
};

}  // namespace velmora
