/*
 * Writes preset values straight into gHQDoctrine and the device pools. The doctrine and radius
 * functions are tables handed to two small helpers, which overwrite only the entries named and
 * leave the others as they were. A clearing of gHQDoctrine must therefore come before these calls,
 * not after.
 */
#include "game/setup/doctrine_presets.h"

#include <initializer_list>

#include "game/data/campaign_block.h"
#include "game/data/locations.h"

namespace {
struct DoctrineRow {
    uint8_t doctrine;
    std::initializer_list<int32_t> types;
};

// Both ends of the headquarters range are included, so 502 to 507 sets six commands alike. A type
// listed in two rows would take the doctrine of the later one.
void ApplyDoctrines(int32_t firstHq, int32_t lastHq, std::initializer_list<DoctrineRow> rows) {
    for (int32_t hq = firstHq; hq <= lastHq; ++hq)
        for (const DoctrineRow& row : rows)
            for (int32_t t : row.types)
                gHQDoctrine[hq].doctrine[t] = row.doctrine;
}

struct RadiusRow {
    int32_t hq, radius5, radius1;
};

void ApplyRadii(std::initializer_list<RadiusRow> rows) {
    for (const RadiusRow& r : rows) {
        gHQDoctrine[r.hq].alertRadius5 = r.radius5;
        gHQDoctrine[r.hq].alertRadius1 = r.radius1;
    }
}
} // namespace

void SetDoctrines40() {
    ApplyDoctrines(502, 507,
                   {{DOCTRINE_BOUNCE_BOMBER, {1, 2, 3}},
                    {DOCTRINE_BOUNCE_FIGHTER, {4, 5, 6}},
                    {DOCTRINE_DIRECT_BOMBER, {8, 9, 18, 19, 22, 23, 25, 28, 31}}});
}

// Differs from the 1940 preset only in the direct bomber row, which gains types 10, 11, 30 and 32
// and loses 31.
void SetDoctrines41() {
    ApplyDoctrines(502, 507,
                   {{DOCTRINE_BOUNCE_BOMBER, {1, 2, 3}},
                    {DOCTRINE_BOUNCE_FIGHTER, {4, 5, 6}},
                    {DOCTRINE_DIRECT_BOMBER, {8, 9, 10, 11, 18, 19, 22, 23, 25, 28, 30, 32}}});
}

void SetDoctrines43() {
    ApplyDoctrines(501, 508,
                   {{DOCTRINE_BOUNCE_FIGHTER, {6,  7,  8,  11, 13, 15, 16, 17, 18, 34, 36, 38, 40, 46, 52, 53,
                                               64, 65, 66, 71, 72, 73, 74, 75, 76, 77, 89, 90, 91, 94, 96}},
                    {DOCTRINE_BOUNCE_BOMBER, {9,   12,  14,  37,  39,  41,  42,  43,  62,  81,  84,
                                              109, 110, 121, 122, 123, 124, 125, 126, 127, 128, 129}},
                    {DOCTRINE_DIRECT_BOMBER, {131, 133, 145, 146, 148, 149, 152, 153, 154, 158, 159,
                                              160, 164, 166, 168, 169, 170, 173, 176, 177, 178, 179}}});
}

void SetAlertRadii40() {
    ApplyRadii(
        {{502, 100, 50}, {503, 100, 50}, {504, 120, 70}, {505, 150, 100}, {506, 120, 70}, {507, 120, 70}});
}

// Command 505 has no row here and keeps the radii it already has.
void SetAlertRadii43() {
    ApplyRadii({{501, 100, 50},
                {502, 110, 60},
                {503, 110, 60},
                {504, 130, 80},
                {506, 100, 50},
                {507, 130, 80},
                {508, 150, 100}});
}

void SetFlakPool(int16_t n) {
    int16_t pool = n;
    for (int32_t d = 61; d <= 71; ++d) {
        // The halving drops fractions: n = 100 gives devices 61 to 66 the stocks 100, 50, 25, 12,
        // 6 and 3.
        gDevicePool[d] = d <= 66 ? pool : 0;
        pool = static_cast<int16_t>(pool / 2);
        gDeviceTransit[d] = 0;
    }
}
