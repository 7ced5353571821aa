// Writes a canvas as a 24-bit uncompressed bottom-up BMP.
#pragma once

#include <string>

#include "tools/artgen/canvas.h"

// Opaque pixels that would read as the magenta key once in 16-bit colour are
// nudged off it, so only true key pixels turn transparent.
void KeepKeyExact(Canvas& c);
bool WriteBmp(const std::string& path, const Canvas& c);
