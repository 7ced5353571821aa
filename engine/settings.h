// Machine-wide settings for game code: the engine's door to the platform's
// settings store (game code never includes the platform header).
#pragma once

#include <string>

// False when the setting is absent; value is left unchanged then.
bool GetMachineSetting(const char* name, std::string* value);
bool SetMachineSetting(const char* name, const std::string& value);
