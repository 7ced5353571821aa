/*
 * Reads recipe lists into Recipe records and answers lookups on their settings. Each line is split
 * into a file name, a kind and key=value words, which are checked while reading and then kept as
 * text. Lookups convert without checking again, so they rely on the reader having refused bad
 * values.
 */
#include "tools/soundgen/recipe.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/common/text_lines.h"

namespace soundgen {

// The fallback applies only when the key is absent. Text that is no number would quietly give 0
// here, which CheckValue prevents for recipes that were read from a list.
double Recipe::Num(const std::string& key, double fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

std::string Recipe::Text(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

namespace {

// Keys whose values are words; every other value is a number.
bool IsTextKey(const std::string& key) {
    return key == "text" || key == "key" || key == "mode";
}

// Bounds that keep the synthesis finite: a buffer length, a beat, a dot.
struct Limit {
    const char* key;
    double lo, hi;
};
// Both ends are allowed. A numeric key not listed here only has to be finite.
constexpr Limit kLimits[] = {
    {"dur", 0.01, 600}, {"tempo", 20, 400}, {"wpm", 1, 100}, {"seed", 0, 4294967295.0}};

// Empty when the setting is acceptable, else what is wrong with it.
std::string CheckValue(const std::string& key, const std::string& value) {
    if (IsTextKey(key)) return value.empty() ? key + " has no value" : "";
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end on the x. The finite
    // test refuses "inf", "nan" and overflows such as 1e999.
    if (value.empty() || *end != 0 || !std::isfinite(v)) return key + "=" + value + " is not a number";
    for (const Limit& l : kLimits)
        if (key == l.key && (v < l.lo || v > l.hi)) return key + "=" + value + " is out of range";
    return "";
}

// A plain file name in the output folder: no folders, no hidden names.
bool PlainWaveName(const std::string& name) {
    // The length test comes first, so size() - 4 cannot wrap around, and a bare ".wav" is refused.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0 && name[0] != '.' &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

// Appends to out and stops at the first bad line, so after a failure out still holds the recipes
// before it.
bool ReadRecipes(const std::string& path, std::vector<Recipe>* out, std::string* error) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, &lines)) {
        *error = path + ": cannot be read";
        return false;
    }
    int number = 0;
    for (const std::string& line : lines) {
        // Blank and comment lines count too, so messages give the line's real place.
        number++;
        std::istringstream words(line.substr(0, line.find('#')));
        Recipe r;
        if (!(words >> r.file)) continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (!PlainWaveName(r.file)) {
            *error = where + r.file + " is not a plain .wav file name";
            return false;
        }
        for (const Recipe& earlier : *out)
            if (earlier.file == r.file) {
                *error = where + r.file + " is listed twice";
                return false;
            }
        if (!(words >> r.kind)) {
            *error = where + "no kind";
            return false;
        }
        std::string kv;
        while (words >> kv) {
            size_t eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) {
                *error = where + "expected key=value, got " + kv;
                return false;
            }
            // Splits at the first '=', so a value may itself contain one.
            std::string key = kv.substr(0, eq), value = kv.substr(eq + 1), problem = CheckValue(key, value);
            if (!problem.empty()) {
                *error = where + problem;
                return false;
            }
            // A key given twice keeps its last value.
            r.values[key] = value;
        }
        out->push_back(r);
    }
    return true;
}

} // namespace soundgen
