/*
 * Defines the storage for the aircraft type, device and production line tables, which start out
 * zeroed, and the fixed name tables, where the order of the class and kind names follows
 * PlaneClass and DeviceKind value for value.
 */
#include "game/data/plane_types_devices.h"

PlaneType gPlaneType[kPlaneTypeSlots];
Device gDevice[kDeviceSlots];
ProductionLineEntry gProductionLine[kProductionLineSlots];

const char* const kPlaneClassNames[8] = {
    "fighter%552@",      "fighter bomber%553@", "night fighter%554@", "dive bomber%555@",
    "level bomber%556@", "recon%557@",          "jet fighter%558@",   "electronic warfare%559@",
};

const char* const kDeviceKindNames[16] = {
    "gun%587@",          "GA rocket%588@",      "PGM%589@",     "GP bomb%590@",    "incenidary%591@",
    "drop tank%592@",    "radar detector%593@", "jamming%594@", "navigation%595@", "aircraft radar%596@",
    "ground radar%597@", "AA rocket%598@",      "Flak%599@",    "Balloon%600@",    "factory machine%601@",
    "ELINT%602@",
};

// XT stands at index 12, the value of kExternalMount, so no entry before it may be dropped.
const char* const kMountPositionLabels[13] = {"F",  "S", "R", "TT", "BT",  "TR", "BR",
                                              "SM", "",  "",  "",   "INT", "XT"};
