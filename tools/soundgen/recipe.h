// One line of a sound recipe: a file name, a kind and key=value settings.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace soundgen {

struct Recipe {
    std::string file, kind;
    std::map<std::string, std::string> values;
    double Num(const std::string& key, double fallback) const;
    std::string Text(const std::string& key, const std::string& fallback) const;
};

// Reads a recipe list: '#' starts a comment; false with a message on a bad line.
bool ReadRecipes(const std::string& path, std::vector<Recipe>* out, std::string* error);

} // namespace soundgen
