#include "ui/info/preferences_menu.h"

// The screen comes with its own issue; until then it returns at once.
void PreferencesMenu(PreferenceBlock&) {}
