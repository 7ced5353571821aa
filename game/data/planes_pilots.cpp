#include "game/data/planes_pilots.h"

Plane* gPlane;
Pilot* gPilot;
uint32_t gPlaneCount;
uint32_t gPlaneHint;
uint32_t gPilotCount;
uint16_t gSurnameUse[1800];
uint32_t gKillReportPilot;
uint32_t gFateReportPilot;

const char* const kPilotRankTitles[36] = {
    "Sergeant%473@", "Pilot Officer%474@", "Flying Officer%475@", "Flight Lieutenant%476@",
    "Squadron Leader%477@", "Wing Commander%478@", "Group Captain%479@", "Air Commodore%480@",
    "Air Vice-Marshal%481@", "Air Marshal%482@", "Air Chief Marshal%483@", "Unteroffizier%484@",
    "Feldwebel%485@", "Oberfeldwebel%486@", "Leutnant%487@", "Oberleutnant%488@", "Hauptmann%489@",
    "Major%490@", "Oberstleutnant%491@", "Oberst%492@", "Generalmajor%493@", "Generalleutnant%494@",
    "General der Flieger%495@", "Generaloberst%496@", "Gereralfeldmarschall%497@", "Flight Officer%498@",
    "2nd Lieutenant%499@", "1st Lieutenant%500@", "Captain%501@", "Major%502@", "Lt. Colonel%503@",
    "Colonel%504@", "Brig. General%505@", "Major General%506@", "Lt. General%507@", "General%508@",
};

const char* const kPilotRankShort[36] = {
    "Sgt",  "P/O",    "F/O",  "F/L",    "S/L",    "W/C",   "G/C",             "A/C",     "AVM",
    "AM",   "ACM",    "Uffz", "Fw",     "ObFw",   "Lt",    "ObLt",            "Hpt",     "Maj",
    "ObstLt", "Obst", "GenMaj", "GenLt", "Gen der Flieger", "GenObst", "Gen-Fld-Mrshl", "F/O", "2nd Lt",
    "1st Lt", "Cpt",  "Maj",  "Lt Col", "Col",    "Brig Gen", "Maj Gen",       "Lt Gen",  "Gen",
};

const char* PilotRankTitle(int32_t rank) { return rank >= 0 && rank < 36 ? kPilotRankTitles[rank] : ""; }
