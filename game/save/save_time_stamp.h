// The save description's two time texts.
#pragma once

// description: 3000 bytes. Bytes 2000 on get the game time and date (with the
// e-mail mark in e-mail saves), bytes 1000 on the real local date and time.
void FormatSaveTimeStamp(char* description);
