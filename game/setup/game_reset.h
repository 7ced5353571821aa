// Emptying every game table, so that a new or loaded game starts from zero
// and nothing of the previous game reaches it.
#pragma once

void ResetGameData();
// The record tables alone: the campaign block (keeping gMultiplayMode), the
// planes and pilots, the places, groups, types, raids and flights and their
// counts.
void ClearRecordTables();
// Forgets what is kept beside the tables (the highest slots in use, the
// cloud cell index, the lists of places by kind): whatever rewrites the
// tables wholesale calls it.
void ForgetTableCaches();
