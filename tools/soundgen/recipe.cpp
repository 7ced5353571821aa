#include "tools/soundgen/recipe.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundgen {

double Recipe::Num(const std::string& key, double fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

std::string Recipe::Text(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

bool ReadRecipes(const std::string& path, std::vector<Recipe>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Recipe r;
        if (!(words >> r.file)) continue;
        if (!(words >> r.kind)) {
            *error = path + ":" + std::to_string(number) + ": no kind";
            return false;
        }
        std::string kv;
        while (words >> kv) {
            size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                *error = path + ":" + std::to_string(number) + ": expected key=value, got " + kv;
                return false;
            }
            r.values[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        out->push_back(r);
    }
    return true;
}

} // namespace soundgen
