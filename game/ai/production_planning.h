// The computer's choice of aircraft production.
#pragma once

void PlanAircraftProduction();
