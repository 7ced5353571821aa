// Weather zones' cloud cells and the cloud field.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kCloudZones = 6;
constexpr int32_t kCloudCellsPerZone = 300;

struct CloudCell {
    int32_t x, y;
    int32_t imageId; // 117000 when in use, 0 when free
    int32_t image;   // picture handle of the image id; -1 when freed
    int16_t cover;
    int16_t zone;
    uint8_t puffs[7]; // 0..38
    uint8_t reserved;
};
static_assert(offsetof(CloudCell, puffs) == 20 && sizeof(CloudCell) == 28);

extern CloudCell gCloudCell[kCloudZones][kCloudCellsPerZone];
extern uint32_t gZoneCloudCount[kCloudZones]; // cells placed in each zone since the morning
extern int32_t gCloudFieldWidth, gCloudFieldHeight;
static_assert(sizeof(gCloudCell) == 50400);

constexpr int32_t kCloudImageId = 117000;
// gTimeStep as last passed to the cloud routines.
extern int32_t gCloudStep;

// The month's weights of the morning weather and of the hourly drift.
int32_t DailyWeatherWeight(int32_t month);
int32_t HourlyWeatherWeight(int32_t month);

void MakeDailyWeather();
void UpdateWeather();
void UpdateClouds(int32_t newDay);
void DriftClouds(int32_t minutes);
int32_t GetCloudCover(int32_t x, int32_t y);
// The cover reads the cells through an index; whatever writes gCloudCell by
// hand (a load, a reset, a test) makes it forget them.
void ForgetCloudCells();
void AddCloudCell(int32_t zone, int32_t newDay);
void ThinCloudCell(int32_t zone);
