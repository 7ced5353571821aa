#include "game/ai/mandatory_targets.h"

#include <initializer_list>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/ai/mandatory_target_file.h"

namespace {

constexpr int16_t kFree = -1;
constexpr int32_t k8thAF = 2501, k15thAF = 2502, kBomberCommand = 2503, kMedAirCommand = 2519, k9thAF = 2534,
                  k2ndTAF = 2535, k12thAF = 2536;

int16_t& Binding(int32_t command) {
    return gLocation[command].mandatoryTargetType;
}

int32_t Avalanche(int32_t k) {
    return gMandatory.avalanche[k - 1];
}
int32_t Overlord(int32_t k) {
    return gMandatory.overlord[k - 1];
}

// Italy is entry 0 and France entry 1 of the ground war's fronts.
bool FrontAdvancedPast(int32_t front, int32_t threshold) {
    return gFrontPhase[front] == 1 && gFrontDelay[front] > threshold;
}

bool ItalyPresses() {
    const int32_t v = gTargetTypeValue[27];
    if (gYear == 43) return v > (gMonth == 8 ? Avalanche(1) : Avalanche(2));
    if (gYear == 44) return v > Avalanche(3) || (gMonth == 5 && FrontAdvancedPast(0, Avalanche(5)));
    return v > Avalanche(3) || v > Avalanche(4);
}

void BindItaly() {
    if (!ItalyPresses()) {
        Binding(k12thAF) = Binding(kMedAirCommand) = Binding(k15thAF) = kFree;
        return;
    }
    const int32_t v = gTargetTypeValue[27];
    Binding(kMedAirCommand) = 27;
    Binding(k12thAF) = v > Avalanche(8) + Random(static_cast<uint32_t>(Avalanche(7))) ? 27 : kFree;
    Binding(k15thAF) = gYear == 44 && gMonth >= 5 && FrontAdvancedPast(0, Avalanche(6)) ? 27 : kFree;
}

void BindVWeapons() {
    if (!((gYear == 43 && gMonth == 12) || gYear == 44)) {
        Binding(k8thAF) = Binding(k9thAF) = Binding(k2ndTAF) = kFree;
        return;
    }
    if (!(gTargetTypeValue[24] > 25 && gTargetTypeValue[22] > 200)) {
        Binding(k8thAF) = Binding(k9thAF) = Binding(k2ndTAF) = kFree;
        return;
    }
    Binding(k9thAF) = Binding(k2ndTAF) = 24;
    if (gTargetTypeValue[24] > 50 && Random(100) < 10 && gDay >= 9)
        Binding(k8thAF) = 24;
    else if (Binding(k8thAF) == 24)
        Binding(k8thAF) = kFree;
}

bool FrancePresses() {
    if (gScenarioId == 108) return true;
    if (gYear != 44) return false;
    const int32_t v = gTargetTypeValue[28];
    return (v > Overlord(1) && gMonth <= 2) || (v > Overlord(2) && gMonth <= 5) ||
           (v > Overlord(3) && gMonth <= 9) || (gMonth >= 7 && FrontAdvancedPast(1, Overlord(4)));
}

void BindFrance() {
    if (!FrancePresses()) {
        for (int32_t c : {k8thAF, kBomberCommand, k9thAF, k2ndTAF})
            if (Binding(c) == 28) Binding(c) = kFree;
        return;
    }
    const int32_t v = gTargetTypeValue[28];
    Binding(k9thAF) = Binding(k2ndTAF) = 28;
    Binding(k8thAF) =
        v > Overlord(5) + Random(static_cast<uint32_t>(Overlord(6))) && gMonth >= 5 ? 28 : kFree;
    Binding(kBomberCommand) =
        v > Overlord(7) + Random(static_cast<uint32_t>(Overlord(8))) && gMonth >= 5 ? 28 : kFree;
}

void BindUBoats() {
    if (gYear != 43) return;
    int16_t& b = Binding(k8thAF);
    if (gDay > 8 && b < 0 && Random(100) > 25 && gTargetTypeValue[21] > 999 && gTargetTypeValue[23] > 9) {
        b = Random(100) < gTargetTypeValue[23] ? 23 : 21;
        return;
    }
    if (b == 21 || b == 23) b = kFree;
}

} // namespace

void SetMandatoryTargets() {
    if (gYear < 43) return;
    if (gScenarioId < 100 ? gDay <= 6 : gScenarioId != 108) return;
    // Past the first weeks of this scenario the bombers go back to their own war.
    if (gScenarioId == 108 && gDay > Random(30) + 45) {
        Binding(k8thAF) = kFree;
        if (gDay > Random(30) + 60) Binding(kBomberCommand) = kFree;
        return;
    }
    BindItaly();
    BindVWeapons();
    BindFrance();
    BindUBoats();
}
