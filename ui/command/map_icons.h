// Map symbols of the aircraft types.
#pragma once

// Resolves the map icon of every aircraft type after a database import.
void MapTypeIcons();
