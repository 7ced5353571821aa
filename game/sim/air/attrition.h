// In-flight attrition: fatigue, weather, icing, mechanical trouble, break-offs.
#pragma once

void AirborneMinute();
