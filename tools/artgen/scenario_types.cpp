#include "tools/artgen/scenario_types.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "tools/common/text_lines.h"

std::string NormaliseTypeName(const std::string& s) {
    std::string o;
    for (char ch : s)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            o += char(std::tolower(static_cast<unsigned char>(ch)));
    return o;
}

bool ReadScenarioPictures(const std::string& root, std::vector<ScenarioPicture>* out, std::string* err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return true;
    std::vector<fs::path> tables;
    for (const auto& e : fs::directory_iterator(root, ec))
        if (fs::is_regular_file(e.path() / "types.tsv", ec)) tables.push_back(e.path() / "types.tsv");
    std::sort(tables.begin(), tables.end()); // the same order on every run
    std::set<std::pair<std::string, int>> seen;
    for (const fs::path& t : tables) {
        std::string set = t.parent_path().filename().string();
        bool early = set.rfind("vel", 0) == 0 || set == "1940" || set == "1941";
        std::vector<std::string> lines;
        if (!ReadTextLines(t.string(), &lines)) {
            *err = t.string() + ": cannot be read";
            return false;
        }
        int ci = -1, cn = -1, cp = -1, n = 0;
        for (const std::string& line : lines) {
            ++n;
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f = SplitTabs(line);
            if (ci < 0) {
                for (size_t i = 0; i < f.size(); ++i) {
                    if (f[i] == "index") ci = int(i);
                    if (f[i] == "name") cn = int(i);
                    if (f[i] == "picture") cp = int(i);
                }
                if (ci < 0 || cn < 0 || cp < 0) {
                    *err = t.string() + ":" + std::to_string(n) + ": no index, name and picture columns";
                    return false;
                }
                continue;
            }
            if (int(f.size()) <= std::max({ci, cn, cp})) continue;
            int type = std::atoi(f[size_t(ci)].c_str()), pic = std::atoi(f[size_t(cp)].c_str());
            if (type < 1 || type > 499 || pic < 1 || pic > 199) continue;
            bool defender = type <= 200;
            // The 1940/41 defender is the British side; the 1943/44 defender the Axis.
            std::string sheet = early ? (defender ? "vel_ai" : "vel_ax") : (defender ? "ksv_ax" : "ksv_ai");
            if (!seen.insert({sheet, pic}).second) continue; // the first type of a picture names it
            out->push_back({sheet, pic, f[size_t(cn)]});
        }
    }
    return true;
}

std::map<std::pair<std::string, int>, AircraftLayout>
MatchScenarioPictures(const std::vector<ScenarioPicture>& pics, const std::vector<AircraftLayout>& layouts) {
    std::map<std::pair<std::string, int>, AircraftLayout> out;
    for (const ScenarioPicture& p : pics) {
        std::string want = NormaliseTypeName(p.typeName);
        std::string side = p.sheet.substr(3); // "_ai" or "_ax"
        // An exact name first (this sheet, then the same side of the other game),
        // then the longest drawn name the type's name contains, on this sheet
        // before the other game's.
        const AircraftLayout* best = nullptr;
        int bestScore = 0;
        for (const AircraftLayout& a : layouts) {
            bool same = a.sheet == p.sheet;
            if (!same && a.sheet.substr(3) != side) continue;
            // A layout may answer to several names: "P-51|Mustang".
            std::stringstream names(a.name);
            std::string alias;
            while (std::getline(names, alias, '|')) {
                std::string have = NormaliseTypeName(alias);
                if (have.size() < 3 || want.find(have) == std::string::npos) continue;
                int score = (have == want ? 4000 : 0) + (same ? 2000 : 0) + int(have.size());
                if (have == want && same) score += 2000;
                if (score > bestScore) {
                    best = &a;
                    bestScore = score;
                }
            }
        }
        if (!best) continue;
        AircraftLayout a = *best;
        a.sheet = p.sheet;
        a.picture = p.picture;
        out[{p.sheet, p.picture}] = a;
    }
    return out;
}
