// The reference screens of the loaded scenario's aircraft and devices: the
// data menu with its aircraft lists, the gun list and one device's page.
#pragma once

#include <cstdint>
#include <vector>

// The data menu; runs until "Exit Screen".
void WeaponsDatabase();
// Adds the list of the types first..last (sorted by column 0..11, 1 falling)
// and the detail of the selected type to the screen being built; returns
// the selected type, or -1 for none.
int32_t AircraftList(int32_t first, int32_t last, int32_t sortColumn, int32_t descending, int32_t selected);
// The gun list over the map; 2 when its "PLANES" tab was chosen.
int32_t GunsDatabase();
void DeviceDisplay(int16_t device);

// The types of the range that fly (speed above 0), in index order.
std::vector<int16_t> ListedTypes(int32_t first, int32_t last);
// The gun list's rows: guns and air-to-air rockets of effect 1 to 99, the
// weakest first, index order at one effect.
std::vector<int16_t> GunListDevices();
// Flak and balloons, in index order.
std::vector<int16_t> GroundDefenceDevices();
