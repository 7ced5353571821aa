// The score of both sides.
#pragma once

// Recomputes both sides' points.
void AddScore();
