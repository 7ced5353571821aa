// The replay recorder of the action phase.
#pragma once

// Stores the time, the light and one position record per flight in use.
void RecordReplayMinute();
