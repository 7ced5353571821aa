// The 1943/44 game's "SELECT CAMPAIGN" screen: three long campaigns and ten
// scenarios.
#pragma once

#include <cstdint>

struct ScenarioChoice {
    int32_t rowId;       // control id of its row
    uint16_t scenarioId; // gScenarioId it sets
    const char* label;
    const char* help;
    const char* description;
    int16_t database; // 43 or 44
    void (*setup)();
    bool hasShort; // offers the first week only
};

constexpr int32_t kScenarioChoices = 13;
extern const ScenarioChoice kScenarioChoice[kScenarioChoices];

// The choice of a row id or a gScenarioId; null for none.
const ScenarioChoice* ChoiceForRow(int32_t rowId);
const ScenarioChoice* ChoiceForScenario(uint16_t scenarioId);

// entry 60: a human attacker, 61: a human defender, 3: both human (from the
// multiplayer screen). Returns when the game ends or the player leaves.
void SelectCampaign43(int32_t entry);
