/*
 * Hands both calls straight to the platform's settings store and returns its result unchanged.
 */
#include "engine/settings.h"

#include "platform/platform.h"

bool GetMachineSetting(const char* name, std::string* value) {
    return PlatGetSettingText(name, value);
}

bool SetMachineSetting(const char* name, const std::string& value) {
    return PlatSetSettingText(name, value);
}
