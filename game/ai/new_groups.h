// Reinforcement groups entering play.
#pragma once

// Brings into play the groups whose arrival delay has run out.
void AddNewGroups();
