#include "game/data/locations.h"

const char* const kLocationTypeNames[kLocationTypeCount] = {
    "area", "factory", "radar site", "AA site", "headquarters", "primary airfield", "secondary airfield",
    "aluminum factory", "decoy", "oil storage", "oil refinery", "chemical factory", "synthetic fuel refinery",
    "ball bearings factory", "electric power plant", "steel factory", "rubber factory", "aircraft factory",
    "engine factory", "avionics factory", "armaments factory", "U-Boat factory", "V-Weapons factory",
    "U-Boat pen", "V-Weapons site", "railyard", "port", "Avalanche", "Overlord", "Troops", "Balkans",
};

const char* const kLocationTypeCodes[kLocationTypeCount] = {
    "AREA", "FAC", "RADAR", "FLAK", "HQ", "PRI AF", "SEC AF", "ALUM", "DECOY", "OILS", "OILR",
    "CHEM", "FUEL", "BBFAC", "POWER", "STEEL", "RUBBER", "AFAC", "EFAC", "CFAC", "ARM", "UFAC",
    "VFAC", "UPEN", "VSITE", "RAIL", "PORT", "AVAL", "OVER", "TRP", "BALK",
};

// Row = location type, columns 1..4 English, 5..9 German; column 0 and gaps empty.
const char* const kFacilityNames[kLocationTypeCount * 10] = {
    /* 0 */ "", "", "", "", "", "", "", "", "", "",
    /* 1 */ "", "Works%633@", "Plant%634@", "", "", "Werke%635@", "Fabrik%636@", "Maschinenfabrik%637@",
    "Maschinenbau%638@", "",
    /* 2 */ "", "Radar Station%639@", "", "", "", "Funkmessverfahren%640@", "Funkmesstelle%641@",
    "Funkmessunganlage%642@", "Funkortunganlage%643@", "",
    /* 3 */ "", "AA-Gun Site%644@", "", "", "", "", "", "", "", "",
    /* 4 */ "", "", "", "", "", "", "", "", "", "",
    /* 5 */ "", "Airfield%645@", "", "", "", "", "", "", "", "",
    /* 6 */ "", "Airfield%646@", "", "", "", "", "", "", "", "",
    /* 7 */ "", "Aluminum Works%647@", "", "", "", "Aluminiumwerke%648@", "Metallwerke%649@", "Leichmetall%650@",
    "Metaliwerke%651@", "",
    /* 8 */ "", "", "", "", "", "", "", "", "", "",
    /* 9 */ "", "Fuel Depot%652@", "Petrol%653@", "", "", "Benzin Niederlage%654@", "Benzin Ablage%655@", "", "",
    "",
    /* 10 */ "", "Oil Refinery%656@", "Petrol Works%657@", "", "", "Siedeanlage%658@", "Erdol Raffinerie%659@",
    "Treibgas Siederei%660@", "Erdolwerke%661@", "Heizolwerke%662@",
    /* 11 */ "", "Chemical Plant%663@", "", "", "", "Chemie Werke%664@", "Chemische Fabrik%665@",
    "IG Farben Werke%666@", "", "",
    /* 12 */ "", "Fuel Plant%667@", "", "", "", "Hydrieranlage Werke%668@", "Benzin Fabrik%669@",
    "Benzinwerke%670@", "Treibgas Werke%671@", "Hydrierwerk%672@",
    /* 13 */ "", "Bearing Works%673@", "", "", "", "Walzlager Werke%674@", "Kugellager Werke%675@",
    "Kugellager Fabriken%676@", "", "",
    /* 14 */ "", "Electric%677@", "Hydro-Electric%678@", "", "", "Kraftanlage%679@", "Kraftwerk%680@",
    "Elektrizitatswerk%681@", "Wasserkraftwerk%682@", "",
    /* 15 */ "", "Steel Works%683@", "", "", "", "Stahlwerke%684@", "Eisenwerke%685@", "Huette%686@",
    "Gusstahlfabrik%687@", "",
    /* 16 */ "", "Rubber Works%688@", "", "", "", "Buna Werke%689@", "Kunstgummi Werke%690@", "Gummiwerke%691@",
    "Reifenwerke%692@", "",
    /* 17 */ "", "Aircraft%693@", "Aero Works%694@", "Aviation%695@", "", "Flugzeugwerke%696@", "Flugzeugbau%697@",
    "", "", "",
    /* 18 */ "", "Aero Engine Plant%698@", "", "", "", "Flugmotoren Werke%699@", "", "", "", "",
    /* 19 */ "", "Aero Component Works%700@", "Avionics%701@", "", "", "Flugkomponente Fabrik%702@",
    "Flugkomponente Werke%703@", "", "", "",
    /* 20 */ "", "Munitions Works%704@", "Auto Works%705@", "Motor Works%706@", "", "Waffenfabrik%707@",
    "Munitionsfabriken%708@", "Munitionswerke%709@", "Gewehrfabrik%710@", "Motoren Werke%711@",
    /* 21 */ "", "U-Boat Assembly Yard%712@", "", "", "", "U-Boot Fabrik%713@", "U-Boot Werke%714@", "", "", "",
    /* 22 */ "", "V-Weapons Assembly Plant%715@", "", "", "", "V-waffen Fabrik%716@", "Rakete Fabrik%717@", "", "",
    "",
    /* 23 */ "", "U-Boat Pen%718@", "", "", "", "U-Boot Bunkeranlage%719@", "", "", "", "",
    /* 24 */ "", "V-Weapons Launch Site%720@", "", "", "", "V-waffen Bettung%721@", "Rakete Bettung%722@", "", "",
    "",
    /* 25 */ "", "Railyard%723@", "", "", "", "", "", "", "", "",
    /* 26 */ "", "Docks%724@", "Harbour%725@", "", "", "Werft%726@", "", "", "", "",
    /* 27 */ "", "Railyard%727@", "", "", "", "", "", "", "", "",
    /* 28 */ "", "Railyard%728@", "", "", "", "", "", "", "", "",
    /* 29 */ "", "Troops%729@", "Troops%730@", "Troops%731@", "Troops%732@", "Troops%733@", "", "", "", "",
    /* 30 */ "", "", "", "", "", "", "", "", "", "",
};

const char* GetFacilityName(int32_t location) {
    if (!IsLocationIndex(location)) return "";
    const int32_t f = gLocation[location].facilityName;
    return f >= 0 && f < kLocationTypeCount * 10 ? kFacilityNames[f] : "";
}
