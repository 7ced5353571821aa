#include "ui/command/mandatory_notice.h"

// The screen comes with the reference screens; until then it shows nothing.
void ShowMandatoryTargets() {}
