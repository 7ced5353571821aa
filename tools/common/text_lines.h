// The readable sources in data/ as lines, for every tool's reader.
#pragma once

#include <string>
#include <vector>

// The lines of a text file without their ends, LF or CR LF alike, so a source
// saved on any system reads the same. False when the file cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>* lines);

// The cells of a tab-separated line; empty cells, the last one too, are kept.
std::vector<std::string> SplitTabs(const std::string& line);
