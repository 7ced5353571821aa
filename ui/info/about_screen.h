// The About pop-up of the action screen and the turn menus, and the way to
// the weapons database.
#pragma once

#include <cstdint>

extern const char* const kGameVersion;

// Modal until closed (its button or Escape) or every screen is asked to close.
void ShowAboutScreen();
// The aircraft picture image of a type: its picture number plus the game's
// base for the type's side; 0 when the type has no picture.
int32_t AircraftPictureId(int32_t type);
// A type 0-399 with a picture, drawn at random; -1 when none has one.
int32_t DrawPictureType();
int16_t OpenWeaponsDatabase();
