// The list of detected raids, from which the defender intercepts a raid or
// recalls the fighters sent against it.
#pragma once

void InterceptRecallMenu();
