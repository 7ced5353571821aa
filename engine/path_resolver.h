// Turns an engine path (backslashes, any letter case) into the Linux path of
// the file that exists, matching each component without regard to case.
#pragma once

#include <string>

std::string ResolvePath(const char* enginePath);
