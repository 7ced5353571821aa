/*
 * Reads a text file into lines and cuts a line into cells at its tabs.
 */
#include "tools/common/text_lines.h"

#include <fstream>

bool ReadTextLines(const std::string& path, std::vector<std::string>* lines) {
    // Binary mode keeps a CR in the data on every platform, so the loop can strip it itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    lines->clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(std::move(line));
    }
    return !in.bad();
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // A line without a tab gives one cell, and an empty line one empty cell.
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}
