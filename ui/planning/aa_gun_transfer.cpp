#include "ui/planning/aa_gun_transfer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/day_cycle.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/side_tab_rows.h"
#include "ui/info/unit_detail.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_view.h"

namespace {

constexpr int32_t kResetId = 3;
constexpr int32_t kAddOneId = 10000, kAddTenId = 11000, kTakeOneId = 12000, kTakeTenId = 13000;
constexpr int32_t kGroupRowId = 100;
constexpr int32_t kRowArt = 101100;
constexpr int32_t kNeverOffered = 67;
constexpr int32_t kSlotLimit = 255; // a slot's count is one byte
constexpr int32_t kStepLimit = 10;

bool IsGunDevice(int32_t d) {
    return IsDeviceIndex(d) && (gDevice[d].kind == DEV_FLAK || gDevice[d].kind == DEV_BALLOON);
}

struct Snapshot {
    uint16_t operations = 0;
    std::array<int32_t, kDeviceSlots> pool{}, transit{};
    std::array<uint8_t, 10> counts{};
};

struct TransferState {
    MapFrame frame;
    int16_t place = 0;
    Snapshot snapshot;
};
TransferState* gState = nullptr;

Snapshot TakeSnapshot(const Location& l) {
    Snapshot s;
    s.operations = gOperationsLeft[1];
    std::copy(std::begin(gDevicePool), std::end(gDevicePool), s.pool.begin());
    std::copy(std::begin(gDeviceTransit), std::end(gDeviceTransit), s.transit.begin());
    std::copy(std::begin(l.deviceCount), std::end(l.deviceCount), s.counts.begin());
    return s;
}

void Restore(Location& l, const Snapshot& s) {
    gOperationsLeft[1] = s.operations;
    std::copy(s.pool.begin(), s.pool.end(), std::begin(gDevicePool));
    std::copy(s.transit.begin(), s.transit.end(), std::begin(gDeviceTransit));
    for (int32_t k = 0; k < 10; k++)
        if (IsGunDevice(l.deviceSlot[k])) l.deviceCount[k] = s.counts[size_t(k)];
}

// Every flak and balloon type gets a row: the slot that holds it, or the
// first free one, given the device with no guns yet.
void GiveRowsToGunTypes(Location& l) {
    bool free[10];
    for (int32_t k = 0; k < 10; k++)
        free[k] = l.deviceSlot[k] == 0 || l.deviceCount[k] == 0;
    for (int32_t d = 1; d < kDeviceSlots; d++) {
        if (!IsGunDevice(d)) continue;
        bool held = false;
        for (int32_t k = 0; k < 10; k++)
            if (l.deviceSlot[k] == d) {
                held = true;
                free[k] = false;
            }
        if (held) continue;
        if (d == kNeverOffered) continue;
        for (int32_t k = 0; k < 10; k++)
            if (free[k]) {
                l.deviceSlot[k] = uint16_t(d);
                l.deviceCount[k] = 0;
                free[k] = false;
                break;
            }
    }
}

// The most guns up to ten that the source holds and the operations pay for;
// a cost of 0 sets no limit.
int32_t StepSize(int32_t want, int32_t available, int32_t cost, int32_t ops) {
    int32_t n = std::min(want, available);
    if (cost > 0) n = std::min(n, ops / cost);
    return std::max(n, 0);
}

void Move(int32_t slot, int32_t want, bool add) {
    Location& l = gLocation[gState->place];
    const int32_t d = l.deviceSlot[slot];
    if (!IsGunDevice(d) || d == kNeverOffered) return;
    const int32_t cost = GunMoveCost(d);
    const int32_t ops = gOperationsLeft[1];
    const int32_t count = l.deviceCount[slot];
    const int32_t available = add ? std::min(std::max(gDevicePool[d], 0), kSlotLimit - count) : count;
    const int32_t n = StepSize(want, available, cost, ops);
    if (n <= 0) return;
    if (add) {
        l.deviceCount[slot] = uint8_t(count + n);
        gDevicePool[d] -= n;
    } else {
        l.deviceCount[slot] = uint8_t(count - n);
        gDeviceTransit[d] += n;
    }
    gOperationsLeft[1] = uint16_t(ops - n * cost);
}

void AddGunRows(const Location& l, int32_t top) {
    static constexpr const char* kHeaders[8] = {"TYPE", "+10",  "+1",      "-1",
                                                "-10",  "POOL", "TRANSIT", "MOVE COST"};
    static constexpr int32_t kHeaderX[8] = {75, 200, 240, 280, 320, 370, 419, 485};
    for (int32_t k = 0; k < 8; k++)
        PrintAtLiteral(kHeaderX[k], top + 50, kHeaders[k]);
    int32_t y = top + 65;
    for (int32_t d = 1; d < kDeviceSlots; d++) {
        if (!IsGunDevice(d) || d == kNeverOffered) continue;
        for (int32_t s = 0; s < 10; s++) {
            if (l.deviceSlot[s] != d) continue;
            const char* name = gDevice[d].name;
            PrintAt(45, y, "%d", int32_t(l.deviceCount[s]));
            PrintAt(75, y, "%.20s", name);
            const struct {
                int32_t id, x;
                const char* help;
            } buttons[4] = {{kAddTenId + s, 200, "add 10 %s"},
                            {kAddOneId + s, 240, "add 1 %s"},
                            {kTakeOneId + s, 280, "subtract 1 %s"},
                            {kTakeTenId + s, 320, "subtract 10 %s"}};
            for (const auto& b : buttons) {
                AddButton(b.id, b.x, y, kRowArt);
                SetHelpText(b.id, b.help, name);
            }
            PrintAt(375, y, "%d", gDevicePool[d]);
            PrintAt(435, y, "%d", gDeviceTransit[d]);
            PrintAt(500, y, "%d", GunMoveCost(d));
            y += 14;
        }
    }
}

// The units based at an airfield, each row a button that opens the unit's
// detail: two columns of fourteen.
void AddGroupRows(int32_t place, int32_t top) {
    int32_t n = 0;
    for (int32_t g = 1; g < kGroupSlots; g++) {
        const Group& group = gGroup[g];
        if (group.base != place) continue;
        const int32_t column = n / 14, row = n % 14;
        const int32_t x = 560 + column * 180, y = top + 50 + row * 11;
        const int32_t id = kGroupRowId + g;
        AddButton(id, x - 18, y, kRowArt);
        SetHelpText(id, "show %.20s", group.name);
        PrintAt(x, y, "%.20s", group.name);
        const char* type = IsPlaneTypeIndex(group.planeType) ? gPlaneType[group.planeType].name : "";
        PrintAt(x + 100, y, "%d * %.20s", int32_t(group.planeCount), type);
        n++;
    }
}

void Build() {
    TransferState& s = *gState;
    RecountPlaceDefences();
    BeginListScreenBuild(s.frame);
    const Location& l = gLocation[s.place];
    const int32_t top = SideTabTop(s.frame.panelSize);
    PrintAtLiteral(50, top, "SELECT AA GUNS TO TRANSFER");
    PrintAt(310, top, "Operations Remaining: %d", int32_t(gOperationsLeft[1]));
    if (l.facilityName > 0 && GetFacilityName(s.place)[0] != '\0')
        PrintAt(50, top + 15, "%.25s %.20s", l.name, GetFacilityName(s.place));
    else
        PrintAt(50, top + 15, "%.25s", l.name);
    if (l.type >= 0 && l.type < kLocationTypeCount) PrintAt(260, top + 15, "%s", kLocationTypeNames[l.type]);
    PrintAt(50, top + 28, "size: %u", uint32_t(uint16_t(l.size)));
    PrintAt(140, top + 28, "capacity: %u", uint32_t(uint16_t(l.capacity)));
    PrintAt(230, top + 28, "damage: %u", uint32_t(uint16_t(l.damage)));
    PrintAt(320, top + 28, "com-damage: %u", uint32_t(uint16_t(l.commDamage)));
    if (l.type == LOC_AREA) PrintAt(430, top + 28, "rail-damage: %u", uint32_t(uint16_t(l.railDamage)));
    if (IsAirfieldType(l.type))
        PrintAt(430, top + 28, "serv-damage: %u", uint32_t(uint16_t(l.serviceDamage)));
    AddGunRows(l, top);
    if (IsAirfieldType(l.type)) AddGroupRows(s.place, top);
    AddStripButton(kResetId, 0, 0, 101050, "Reset", 0, nullptr, "reset all AA transfers");
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Done", 0, nullptr, "moves at this location are done");
    RefreshScreen();
}

} // namespace

int32_t GunMoveCost(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].loadCost / 2 : 0;
}

void TransferAAGuns(int16_t location) {
    if (!IsLocationIndex(location) || gLocation[location].type == LOC_AA_SITE) return;
    PushDStack("in TransferAAGuns");
    TransferState state;
    TransferState* const outer = gState;
    gState = &state;
    state.place = location;
    Location& l = gLocation[location];
    GiveRowsToGunTypes(l);
    state.snapshot = TakeSnapshot(l);
    gPanelSize = 1;
    state.frame.side = 1;
    state.frame.panelSize = 1;
    bool rebuild = true;
    while (gScreenExit != 1) {
        const int32_t id = StepListScreen(state.frame, rebuild, Build);
        if (id == -1) continue;
        if (id == ID_ESCAPE || id == kTabCloseId) break;
        if (id == kResetId) {
            Restore(l, state.snapshot);
        } else if (id >= kAddOneId && id < kAddOneId + 10) {
            Move(id - kAddOneId, 1, true);
        } else if (id >= kAddTenId && id < kAddTenId + 10) {
            Move(id - kAddTenId, kStepLimit, true);
        } else if (id >= kTakeOneId && id < kTakeOneId + 10) {
            Move(id - kTakeOneId, 1, false);
        } else if (id >= kTakeTenId && id < kTakeTenId + 10) {
            Move(id - kTakeTenId, kStepLimit, false);
        } else if (id >= kGroupRowId && id < kGroupRowId + kGroupSlots) {
            ShowUnitDetail(int16_t(id - kGroupRowId));
        }
    }
    CloseListPanes();
    gPanelSize = 0;
    gState = outer;
    PopDStack();
}
