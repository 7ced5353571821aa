// The fifteen campaign and scenario set-ups: each turns a freshly loaded
// database into the first day of a game and runs the game.
#pragma once

#include <cstdint>

// Reference values per target type that every set-up writes first.
enum TargetReferenceSet : int32_t {
    TARGET_REFERENCE_40 = 0,
    TARGET_REFERENCE_LONG_43 = 1,
    TARGET_REFERENCE_SCENARIO_43 = 2,
};
void SetTargetTypeReference(int32_t set);

void SetupCampaign40();
void SetupCampaign41();
void SetupCampaign43();
void Campaign44();
void SetupJetAge44();
void SetupAvalanche();
void SetupOverlord1();
void SetupOverlord2();
void SetupIntroductory();
void SetupBigWeek();
void SetupOilOffensive1();
void SetupOilOffensive2();
void SetupNachtjagd1();
void SetupNachtjagd2();
void SetupNachtjagd3();
