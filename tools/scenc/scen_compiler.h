// Compiles the readable scenario tables of one set (data/scenario/<set>/)
// into the seven column-image files the game imports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenc {

// The four sets, their file prefix, their map and the set they derive from.
struct SetInfo {
    const char* name;    // folder under the source root: "1940" ...
    const char* prefix;  // "velxp" ...
    bool map43;
    const char* base;  // folder whose tables fill in what this set lacks; "" none
};

const SetInfo* FindSet(const std::string& name);

// File sizes of the seven images, in the order of kLetters.
inline constexpr char kLetters[7] = {'l', 'g', 'a', 'd', 'h', 'p', 'v'};
inline constexpr uint32_t kFileSizes[7] = {600000, 162000, 56500, 20000, 46000, 2000000, 194588};

// The 15 parameter blocks, in file order; the first two are the 1940 and 1941
// blocks (scenario id 0).
inline constexpr int kBlockKeys[15] = {1940, 1941, 1, 2, 101, 102, 103, 107, 110, 3, 104, 105, 106, 108, 109};
inline constexpr uint32_t kBlockSize = 12972;

struct Images {
    std::vector<uint8_t> file[7];
    int32_t industryTotal = 0;  // what the import will count as industry
    int32_t industryByType[31] = {}; // its share by target type, for the scenarios' weights
};

// Reads and checks the sources of the set under srcRoot and fills images.
// On refusal returns false with "file:line: field: problem" in err.
bool CompileSet(const std::string& srcRoot, const SetInfo& set, Images* images, std::string* err);

// Writes the seven images as <prefix><letter>.dat into outDir.
bool WriteImages(const std::string& outDir, const SetInfo& set, const Images& images, std::string* err);

}  // namespace scenc
