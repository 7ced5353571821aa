/*
 * Turns the tab-separated source tables of one scenario set into seven binary images with fixed
 * layouts and writes them out. CompileSet loads each table, laid over that of a base set where
 * there is one, applies the set's edits, and hands the result to a Compiler, whose methods check
 * the rows and store them at fixed column offsets. Locations must run before Params, because it
 * adds up the industry that Params may write. A refused value throws a Failure, which CompileSet
 * turns into an error text. WriteImages then puts the finished images on disk.
 */
#include "tools/scenc/scen_compiler.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "tools/common/file_write.h"
#include "tools/common/geo_projection.h"
#include "tools/common/text_lines.h"

namespace scenc {
namespace {

// 1941 starts from the tables of 1940, and 1944 from those of 1943. The layering goes one level
// down and takes the base's tables as they are, without the base's own changes.tsv. The flag picks
// the map and also which side attacks.
constexpr SetInfo kSets[] = {
    {"1940", "velxp", false, ""},
    {"1941", "vel41xp", false, "1940"},
    {"1943", "kessxp", true, ""},
    {"1944", "kess44xp", true, "1943"},
};

// One value with the place it came from, so a refusal can name it.
struct Cell {
    std::string v;
    std::string file;
    int line = 0;
};

// The row has a line of its own besides those of its cells, because ApplyChanges can replace a
// single cell with one from another file.
struct Row {
    std::string file;
    int line = 0;
    // ReadTable refuses a table with a missing column, so each column of its list is present here
    // and at() can rely on it.
    std::map<std::string, Cell> f;
};

using Table = std::map<int, Row>; // index -> row

// Thrown by Fail at any depth and caught in CompileSet, so the checks in between need no error
// returns.
struct Failure {
    std::string msg;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& field, const std::string& what) {
    std::ostringstream o;
    o << file << ":" << line << ": " << field << ": " << what;
    throw Failure{o.str()};
}

// Takes the place from the cell, which after an edit is a line of changes.tsv and not of the
// table.
[[noreturn]] void Fail(const Cell& c, const std::string& field, const std::string& what) {
    Fail(c.file, c.line, field, what);
}

// The test is whether the file opens for reading, so one that exists but cannot be opened counts
// as absent.
bool FileExists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

// Reads one TSV table: '#' lines and blank lines are skipped, the first other
// line names the columns. Rows with the key column must be unique in a file.
Table ReadTable(const std::string& path, const std::vector<std::string>& columns, const std::string& key) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, &lines)) Fail(path, 0, "file", "cannot be read");
    int lineNo = 0;
    std::vector<std::string> header;
    Table t;
    // Tables read without a key get the running numbers 0, 1, 2 in file order, and walking the map
    // then follows the file.
    int autoKey = 0;
    for (const std::string& line : lines) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (header.empty()) {
            header = cells;
            // The header must hold each expected column exactly once, but in any order, since
            // cells are looked up by name. Unknown, repeated and missing names are each refused.
            std::set<std::string> seen;
            for (const std::string& h : header) {
                bool known = false;
                for (const std::string& c : columns)
                    known = known || c == h;
                if (!known) Fail(path, lineNo, h, "unknown column");
                if (!seen.insert(h).second) Fail(path, lineNo, h, "column given twice");
            }
            for (const std::string& c : columns)
                if (!seen.count(c)) Fail(path, lineNo, c, "missing column");
            continue;
        }
        // A forgotten or extra tab would shift the values into the wrong columns, so the counts
        // must agree exactly.
        if (cells.size() != header.size()) {
            std::ostringstream o;
            o << cells.size() << " fields where the header has " << header.size();
            Fail(path, lineNo, "row", o.str());
        }
        Row r;
        r.file = path;
        r.line = lineNo;
        for (size_t i = 0; i < header.size(); ++i)
            r.f[header[i]] = Cell{cells[i], path, lineNo};
        int idx;
        if (key.empty()) {
            idx = autoKey++;
        } else {
            const std::string& k = r.f[key].v;
            char* end = nullptr;
            // strtol reports overflow through errno and does not clear it on success, so it has to
            // be reset before the call.
            errno = 0;
            long v = std::strtol(k.c_str(), &end, 10);
            // This wide range just makes the narrowing to int exact; the Compiler's methods check
            // the real limits of each table.
            if (k.empty() || *end != 0 || errno != 0 || v < -100000 || v > 100000)
                Fail(path, lineNo, key, "not a number: '" + k + "'");
            idx = static_cast<int>(v);
        }
        // Within one file a repeated index is refused. Replacing a record is left to the layering
        // of a derived set over its base.
        auto prev = t.find(idx);
        if (prev != t.end()) {
            std::ostringstream o;
            o << "slot " << idx << " already holds the record of line " << prev->second.line;
            Fail(path, lineNo, key, o.str());
        }
        t[idx] = std::move(r);
    }
    if (header.empty()) Fail(path, lineNo, "file", "has no header row");
    return t;
}

// A dash or an empty cell reads as 0, but just where 0 lies within lo..hi. So "upgrade" with
// 0..499 may be left out, while "day" with 1..31 may not. Some callers drop the result and use the
// call as a check.
long Num(const Row& r, const std::string& col, long lo, long hi) {
    const Cell& c = r.f.at(col);
    if (c.v == "-" || c.v.empty()) {
        if (lo > 0 || hi < 0) Fail(c, col, "a value is needed");
        return 0;
    }
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(c.v.c_str(), &end, 10);
    if (*end != 0 || errno != 0) Fail(c, col, "not a number: '" + c.v + "'");
    if (v < lo || v > hi) {
        std::ostringstream o;
        o << v << " out of range " << lo << ".." << hi;
        Fail(c, col, o.str());
    }
    return v;
}

double Degrees(const Row& r, const std::string& col, double lim) {
    const Cell& c = r.f.at(col);
    char* end = nullptr;
    double v = std::strtod(c.v.c_str(), &end);
    // strtod also accepts "nan" and "inf". A NaN would pass the comparison with lim, since
    // comparisons with it are false, so isfinite has to catch it.
    if (c.v.empty() || *end != 0 || !std::isfinite(v) || std::fabs(v) > lim)
        Fail(c, col, "not a coordinate: '" + c.v + "'");
    return v;
}

// The images reserve 20 bytes for each name. The limit counts bytes, not characters, and a name of
// the full 20 has no zero after it.
std::string Name(const Row& r, const std::string& col) {
    const Cell& c = r.f.at(col);
    if (c.v.size() > 20) Fail(c, col, "name '" + c.v + "' is longer than 20 bytes");
    return c.v;
}

// The images are little-endian column files; element i of a column belongs to
// record i, an array field holding its n values together.
struct Image {
    // Refers to a buffer that CompileSet has already sized and filled with zeros; nothing here
    // makes it grow.
    std::vector<uint8_t>& b;
    // Stores the low bytes of v, lowest first: 300 in two bytes becomes 2C 01, and -2 becomes FE
    // FF. Higher bits are dropped and the offset is not checked, so callers must have checked both
    // value and index. Because of this, both 65535 and -32768 fit a two-byte column.
    void Put(uint32_t off, int bytes, int64_t v) {
        for (int k = 0; k < bytes; ++k)
            b[off + k] = static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF);
    }
    void U8(uint32_t col, int i, int64_t v) { Put(col + i, 1, v); }
    // Scales the index by the element size: record 3 of a column at 10000 lands at 10006.
    void I16(uint32_t col, int i, int64_t v) { Put(col + 2 * i, 2, v); }
    void I32(uint32_t col, int i, int64_t v) { Put(col + 4 * i, 4, v); }
    // Copies just the bytes of s and relies on the zeroed buffer for the rest of the field. A
    // string longer than 20 bytes would run into the next record's name, so callers limit it
    // first.
    void Name(uint32_t col, int i, const std::string& s) {
        std::memcpy(&b[col + 20 * i], s.data(), s.size());
    }
};

// "dev*count" or "dev*count=output" or "dev*count@mount", comma-separated; "-" none.
struct Slot {
    // What extra means depends on the mark the caller passes, an output for '=' and a mount for
    // '@'. It stays 0 when the item has no mark.
    int device = 0, count = 0, extra = 0;
};

// With the mark '@', the cell "12*4@3,15*2" gives device 12 with count 4 and extra 3, then device
// 15 with count 2 and extra 0. The other mark is refused, so a location cannot carry mounts nor a
// type outputs.
std::vector<Slot> Slots(const Row& r, const std::string& col, char extraMark, const Table& devices) {
    const Cell& c = r.f.at(col);
    std::vector<Slot> out;
    if (c.v == "-" || c.v.empty()) return out;
    std::stringstream ss(c.v);
    std::string item;
    // getline yields nothing after a final comma, so that one is tolerated, while an empty item
    // before another comma is refused as a bad slot.
    while (std::getline(ss, item, ',')) {
        Slot s;
        const char* q = item.c_str();
        char* end = nullptr;
        bool ok = false;
        long d = std::strtol(q, &end, 10);
        // strtol leaves end at q when it finds no digits, so comparing the two catches a missing
        // number, which would otherwise read as 0.
        if (end != q && *end == '*') {
            q = end + 1;
            long n = std::strtol(q, &end, 10);
            if (end != q) {
                s.device = static_cast<int>(d), s.count = static_cast<int>(n);
                if (*end == 0) {
                    ok = true;
                } else if (*end == extraMark) {
                    q = end + 1;
                    long e = std::strtol(q, &end, 10);
                    ok = end != q && *end == 0;
                    s.extra = static_cast<int>(e);
                }
            }
        }
        if (!ok) Fail(c, col, "bad slot '" + item + "' (device*count" + std::string(1, extraMark) + "n)");
        if (s.device < 1 || s.device > 499)
            Fail(c, col, "device " + std::to_string(s.device) + " out of range 1..499");
        // The table passed in is already layered and edited, so a device deleted by changes.tsv
        // counts as missing here.
        if (!devices.count(s.device)) Fail(c, col, "device " + std::to_string(s.device) + " does not exist");
        if (s.count < 0 || s.count > 255)
            Fail(c, col, "count " + std::to_string(s.count) + " out of range 0..255");
        if (s.extra < 0 || s.extra > 65535)
            Fail(c, col, "value " + std::to_string(s.extra) + " out of range");
        out.push_back(s);
    }
    // Each record owns ten neighbouring elements of the slot columns, at i * 10 + k, so an
    // eleventh would overwrite the first slot of the next record.
    if (out.size() > 10) Fail(c, col, "more than 10 slots");
    return out;
}

// These lists drive the header check in ReadTable and the field names that changes.tsv may use.
// The Compiler looks the cells up by the same words, so a renamed column has to change in each of
// these places.
const std::vector<std::string> kLocCols = {"index",    "name", "type",  "lat",      "lon",    "parent",
                                           "capacity", "size", "delay", "facility", "devices"};
const std::vector<std::string> kGroupCols = {"index", "name",   "kind", "type",  "nat",    "base", "hq",
                                             "ace",   "morale", "exp",  "ready", "repair", "delay"};
const std::vector<std::string> kTypeCols = {"index",   "name",    "class",    "picture", "ceiling", "speed",
                                            "cruise",  "climb",   "maneuver", "fuel",    "armor",   "durab",
                                            "load",    "avail",   "end",      "output",  "repair",  "fueluse",
                                            "service", "upgrade", "next",     "prev",    "devices"};
const std::vector<std::string> kDevCols = {"index", "name", "kind", "cost", "range", "eff",
                                           "pen",   "acc",  "s1",   "s2",   "s3",    "s4"};
const std::vector<std::string> kAceCols = {"index", "name",  "rated", "lead",
                                           "insp",  "group", "rank",  "skill"};
const std::vector<std::string> kScenCols = {"block",   "industry", "scorebase", "endcheck",
                                            "day",     "month",    "year",      "days",
                                            "altdays", "win",      "winshort",  "lossratio"};
// Scenario and pool rows are read without a key. Several pool rows may share an index, and a
// repeated scenario block is caught in Params instead.
const std::vector<std::string> kPoolCols = {"block", "kind", "index", "count"};
const std::vector<std::string> kChangeCols = {"table", "index", "field", "value"};

// The first five tables are keyed by their record index, while scen and pool are keyed by running
// row number.
struct Sources {
    Table loc, grp, type, dev, ace, scen, pool;
    std::map<int, std::vector<std::string>> names; // nationality -> surnames
};

// The surname lists: one row per nationality, surnames comma-separated.
std::map<int, std::vector<std::string>> LoadNames(const std::string& path) {
    std::map<int, std::vector<std::string>> out;
    // The surnames are optional: without the file the map stays empty, and Pilots stops after the
    // aces.
    if (!FileExists(path)) return out;
    Table t = ReadTable(path, {"nat", "surnames"}, "nat");
    for (auto& [nat, r] : t) {
        if (nat < 0 || nat > 18) Fail(r.f["nat"], "nat", std::to_string(nat) + " out of range 0..18");
        std::stringstream ss(r.f["surnames"].v);
        std::string item;
        while (std::getline(ss, item, ',')) {
            // Pilots puts an initial, a dot and a space in front, three bytes, which together with
            // 17 fill the 20-byte name field.
            if (item.empty() || item.size() > 17)
                Fail(r.f["surnames"], "surnames", "surname '" + item + "' empty or longer than 17 bytes");
            out[nat].push_back(item);
        }
    }
    return out;
}

// A derived set reads its base's tables, lays its own rows over them (same
// index replaces) and then applies its changes table.
Table LoadLayered(const std::string& root, const SetInfo& set, const std::string& file,
                  const std::vector<std::string>& cols, const std::string& key) {
    Table t;
    bool any = false;
    if (*set.base) {
        std::string bp = root + "/" + set.base + "/" + file;
        if (FileExists(bp)) {
            t = ReadTable(bp, cols, key);
            any = true;
        }
    }
    std::string own = root + "/" + set.name + "/" + file;
    if (FileExists(own)) {
        Table o = ReadTable(own, cols, key);
        if (key.empty()) {
            // Rows without a key cannot replace one another, so the set's own follow those of the
            // base: after base rows 0 to 7, own row 0 becomes 8.
            int next = t.empty() ? 0 : t.rbegin()->first + 1;
            for (auto& [k, r] : o)
                t[next + k] = std::move(r);
        } else {
            // The whole row is replaced, not single cells. To alter one value of a base record,
            // changes.tsv is the shorter way.
            for (auto& [k, r] : o)
                t[k] = std::move(r);
        }
        any = true;
    }
    // One of the two files is enough, so a derived set may leave out a table it takes over
    // unchanged.
    if (!any) Fail(own, 0, "file", "missing");
    return t;
}

// Edits run in file order on the merged tables: the last edit of a cell wins, and a record deleted
// by one row can no longer be changed by a later one. Scenarios and pools cannot be edited this
// way.
void ApplyChanges(const std::string& root, const SetInfo& set, Sources* s) {
    std::string path = root + "/" + set.name + "/changes.tsv";
    if (!FileExists(path)) return;
    Table ch = ReadTable(path, kChangeCols, "");
    for (auto& [k, r] : ch) {
        const std::string& tn = r.f["table"].v;
        Table* t = tn == "locations" ? &s->loc
                   : tn == "groups"  ? &s->grp
                   : tn == "types"   ? &s->type
                   : tn == "devices" ? &s->dev
                   : tn == "aces"    ? &s->ace
                                     : nullptr;
        // An unknown table name also ends at the ace columns here, but the check of t refuses it
        // before the list is used.
        const std::vector<std::string>* cols = tn == "locations" ? &kLocCols
                                               : tn == "groups"  ? &kGroupCols
                                               : tn == "types"   ? &kTypeCols
                                               : tn == "devices" ? &kDevCols
                                                                 : &kAceCols;
        if (!t) Fail(r.f["table"], "table", "unknown table '" + tn + "'");
        int idx = static_cast<int>(Num(r, "index", 0, 5999));
        const std::string& field = r.f["field"].v;
        auto it = t->find(idx);
        if (field == "-" && r.f["value"].v == "delete") {
            if (it == t->end())
                Fail(r.f["index"], "index", "no record " + std::to_string(idx) + " to delete");
            // Nothing is checked here for references to the deleted record; the Compiler finds
            // them when it looks up what other rows point to.
            t->erase(it);
            continue;
        }
        if (it == t->end()) Fail(r.f["index"], "index", "no record " + std::to_string(idx) + " to change");
        bool known = false;
        for (const std::string& c : *cols)
            known = known || c == field;
        // The index is the key of the map, so changing its cell would not move the record.
        if (!known || field == "index") Fail(r.f["field"], "field", "unknown field '" + field + "'");
        // The whole cell is taken over with its file and line, so a later refusal of the value
        // points to changes.tsv.
        Cell c = r.f["value"];
        it->second.f[field] = c;
    }
}

// Holds the merged tables and fills the images, one method for each. The methods look up records
// in each other's tables and share the industry sums in out, so the tables must be complete before
// the first one runs.
struct Compiler {
    const SetInfo& set;
    Sources s;
    Images* out;

    MapKind Map() const { return set.map43 ? MapKind::Map43 : MapKind::Map40; }

    // Names take 500 times 20 bytes, and the two-byte columns follow at 10000 in steps of 1000.
    // Slot 0 stays zero, since a device number of 0 means none.
    void Devices() {
        Image d{out->file[3]};
        for (auto& [i, r] : s.dev) {
            if (i < 1 || i > 499) Fail(r.f["index"], "index", std::to_string(i) + " out of range 1..499");
            d.Name(0, i, Name(r, "name"));
            d.I16(10000, i, Num(r, "kind", 0, 15));
            const char* cols[9] = {"cost", "range", "eff", "pen", "acc", "s1", "s2", "s3", "s4"};
            // The columns follow the order of cols: cost lands at 11000, range at 12000, and so on
            // to s4 at 19000.
            for (int k = 0; k < 9; ++k)
                d.I16(11000 + 1000 * k, i, Num(r, cols[k], -32768, 32767));
            // For kind 14 with range 1, s3 serves as an index of a production line and not as a
            // free number, so it gets narrower limits.
            if (Num(r, "kind", 0, 15) == 14 && Num(r, "range", -32768, 32767) == 1) {
                long line = Num(r, "s3", -32768, 32767);
                if (line < 0 || line > 499)
                    Fail(r.f["s3"], "s3", "production-line index out of range 0..499");
            }
        }
    }

    // "month/year" (two-digit year) or "-".
    void MonthYear(const Row& r, const std::string& col, int* m, int* y) {
        const Cell& c = r.f.at(col);
        *m = *y = 0;
        if (c.v == "-" || c.v.empty()) return;
        char tail = 0;
        // The extra %c catches trailing text: "6/41" converts two items and passes, while "6/41x"
        // converts three and is refused.
        if (std::sscanf(c.v.c_str(), "%d/%d%c", m, y, &tail) != 2 || *m < 1 || *m > 12 || *y < 0 || *y > 99)
            Fail(c, col, "not a month/year: '" + c.v + "'");
    }

    // Fills 500 slots of aircraft types. The offsets do not follow the order of the source
    // columns, so each call names its own.
    void Types() {
        Image a{out->file[2]};
        for (auto& [i, r] : s.type) {
            if (i < 1 || i > 499) Fail(r.f["index"], "index", std::to_string(i) + " out of range 1..499");
            a.Name(0, i, Name(r, "name"));
            a.I16(10000, i, Num(r, "class", 0, 7));
            a.I16(11000, i, Num(r, "picture", 0, 199));
            a.I16(12000, i, Num(r, "ceiling", 0, 65535));
            a.I16(13000, i, Num(r, "speed", 0, 32767));
            a.I16(14000, i, Num(r, "cruise", 0, 32767));
            a.I16(15000, i, Num(r, "climb", 0, 32767));
            a.U8(16000, i, Num(r, "maneuver", 0, 255));
            a.I16(16500, i, Num(r, "fuel", 0, 32767));
            a.U8(17500, i, Num(r, "armor", 0, 255));
            a.U8(18000, i, Num(r, "durab", 0, 255));
            std::vector<Slot> sl = Slots(r, "devices", '@', s.dev);
            for (size_t k = 0; k < sl.size(); ++k) {
                // Slot 2 of type 7 is element 72, which in this two-byte column lies at 18500 +
                // 144.
                a.I16(18500, i * 10 + static_cast<int>(k), sl[k].device);
                a.U8(28500, i * 10 + static_cast<int>(k), sl[k].count);
                // Slots allows extra values up to 65535 because locations use them for output, so
                // the limit for mounts has to be set here.
                if (sl[k].extra > 12) Fail(r.f["devices"], "devices", "mount position above 12");
                a.U8(33500, i * 10 + static_cast<int>(k), sl[k].extra);
            }
            a.I16(38500, i, Num(r, "load", 0, 32767));
            int m, y;
            MonthYear(r, "avail", &m, &y);
            a.U8(39500, i, m);
            a.U8(40000, i, y);
            MonthYear(r, "end", &m, &y);
            a.U8(53500, i, m);
            a.U8(54000, i, y);
            // Planes per delivery day, 1940 .. 1945.
            const Cell& oc = r.f["output"];
            int o[6] = {0, 0, 0, 0, 0, 0};
            // A dash means no deliveries in all six years. Unlike the cells read by Num, an empty
            // one is refused here.
            if (oc.v != "-") {
                char tail = 0;
                if (std::sscanf(oc.v.c_str(), "%d,%d,%d,%d,%d,%d%c", &o[0], &o[1], &o[2], &o[3], &o[4], &o[5],
                                &tail) != 6)
                    Fail(oc, "output", "six comma-separated numbers (1940..1945) needed");
            }
            for (int k = 0; k < 6; ++k) {
                if (o[k] < 0 || o[k] > 255) Fail(oc, "output", "value out of range 0..255");
                // The six years lie in two separate places: 1940 to 1942 start at 52000 and 1943
                // to 1945 at 40500, each year 500 bytes after the one before. So 1943, with k = 3,
                // goes to 40500 and 1945 to 41500.
                if (k < 3)
                    a.U8(52000 + 500 * k, i, o[k]);
                else
                    a.U8(40500 + 500 * (k - 3), i, o[k]);
            }
            a.I16(42000, i, Num(r, "repair", 0, 65535));
            a.U8(43000, i, Num(r, "fueluse", 0, 255));
            a.U8(43500, i, Num(r, "service", 0, 255));
            const char* refs[3] = {"upgrade", "next", "prev"};
            const uint32_t offs[3] = {51000, 54500, 55500};
            for (int k = 0; k < 3; ++k) {
                // 0 stands for no reference; any other number must be a type that is left after
                // the edits.
                long t = Num(r, refs[k], 0, 499);
                if (t != 0 && !s.type.count(static_cast<int>(t)))
                    Fail(r.f[refs[k]], refs[k], "aircraft type " + std::to_string(t) + " does not exist");
                a.I16(offs[k], i, t);
            }
            // A link to the next type must be answered by that type's prev, unless a type names
            // itself as next. If 20 gives 21 as next, 21 must give 20 as prev. The reverse is not
            // demanded: a prev by itself just has to exist.
            long next = Num(r, "next", 0, 499);
            if (next != 0 && next != i && Num(s.type.at(static_cast<int>(next)), "prev", 0, 499) != i)
                Fail(r.f["next"], "next",
                     "type " + std::to_string(next) + " does not name this type back as prev");
        }
    }

    // The dash in lat alone decides. An empty lat counts as placed and is then refused by Degrees.
    bool Placed(const Row& r) const { return r.f.at("lat").v != "-"; }
    // The record must exist, so callers look up the number before they ask for its type.
    int LocType(int i) const { return static_cast<int>(Num(s.loc.at(i), "type", 0, 30)); }

    // Works in three passes: the first checks which slots may be used, the second checks and
    // writes the records and adds up the industry, and the third follows the command chains. The
    // third needs the second to have confirmed that the parents exist.
    void Locations() {
        Image l{out->file[0]};
        int maxX = set.map43 ? 1983 : 749, maxY = set.map43 ? 1791 : 807;
        for (auto& [i, r] : s.loc) {
            if (i < 1 || i > 5999) Fail(r.f["index"], "index", std::to_string(i) + " out of range 1..5999");
            // Troop units take free slots of 1500..2498 at run time; radar
            // sites sit in 1500..1709, the only slots that can be jammed. The
            // ground war names a few fixed places there (the southern-France
            // trigger places and the 1944 Darmstadt area); troop units only
            // take slots without a position, so placed ones are safe.
            bool troopException =
                set.map43 && Placed(r) &&
                (i == 2197 || i == 2319 || (std::strcmp(set.name, "1944") == 0 && i == 2004));
            // Type 2 is a radar site. This lets it into the reserved range, and the check below
            // keeps it from being placed anywhere else.
            bool radarSlot = i <= 1709 && Num(r, "type", 0, 30) == 2;
            if (i >= 1500 && i <= 2498 && !troopException && !radarSlot)
                Fail(r.f["index"], "index",
                     std::to_string(i) + " lies in 1500..2498, kept free for troop units");
            if (Num(r, "type", 0, 30) == 2 && (i < 1500 || i > 1709))
                Fail(r.f["index"], "index", "a radar site belongs in 1500..1709");
        }
        for (auto& [i, r] : s.loc) {
            l.Name(0, i, Name(r, "name"));
            int type = static_cast<int>(Num(r, "type", 0, 30));
            l.U8(120000, i, type);
            // The type is stored twice, as a byte and as a two-byte value, so a change to one
            // column has to reach the other.
            l.I16(126000, i, type);
            // Places without a position keep (0, 0). A projected place cannot end up there,
            // because coordinates below 2 are refused.
            int x = 0, y = 0;
            if (Placed(r)) {
                double lat = Degrees(r, "lat", 90), lon = Degrees(r, "lon", 180);
                MapPoint p = ProjectLatLon(Map(), lat, lon);
                x = ProjectRounded(p.x);
                y = ProjectRounded(p.y);
                // The check runs on the rounded values, the ones that are stored. A latitude of 90
                // passes Degrees but still has to land on the chosen map.
                if (x < 2 || y < 2 || x > maxX || y > maxY) {
                    std::ostringstream o;
                    o << "position (" << x << ", " << y << ") lies off the map";
                    Fail(r.f["lat"], "lat", o.str());
                }
            } else if (r.f["lon"].v != "-") {
                Fail(r.f["lat"], "lat", "latitude missing where longitude is given");
            }
            l.I16(138000, i, x);
            l.I16(150000, i, y);
            std::vector<Slot> sl = Slots(r, "devices", '=', s.dev);
            for (size_t k = 0; k < sl.size(); ++k) {
                l.I16(162000, i * 10 + static_cast<int>(k), sl[k].device);
                l.U8(282000, i * 10 + static_cast<int>(k), sl[k].count);
                // For a location the third number of a slot is its output, stored in two bytes,
                // hence the upper limit of 65535 in Slots.
                l.I16(480000, i * 10 + static_cast<int>(k), sl[k].extra);
            }
            l.I16(342000, i, Num(r, "size", 0, 32767));
            l.U8(354000, i, Num(r, "capacity", 0, 255));
            l.I16(408000, i, Num(r, "delay", 0, 32767));
            l.I16(468000, i, Num(r, "facility", 0, 309));
            long parent = Num(r, "parent", 0, 5999);
            if (parent != 0) {
                auto pit = s.loc.find(static_cast<int>(parent));
                if (pit == s.loc.end())
                    Fail(r.f["parent"], "parent", "location " + std::to_string(parent) + " does not exist");
                // The parent's type must fit: a headquarters (4) goes under a headquarters, an
                // airfield (5 or 6) under a headquarters or a primary airfield (5), and an area
                // (0) under an area. Other types may name any existing location.
                int pt = LocType(static_cast<int>(parent));
                bool ok = true;
                const char* want = "";
                if (type == 4)
                    ok = pt == 4, want = "a headquarters";
                else if (type == 5 || type == 6)
                    ok = pt == 4 || pt == 5, want = "a headquarters or primary airfield";
                else if (type == 0)
                    ok = pt == 0, want = "an area";
                if (!ok)
                    Fail(r.f["parent"], "parent",
                         "location " + std::to_string(parent) + " is type " + std::to_string(pt) + ", not " +
                             want);
                // A captured field keeps its slot below 2500 under the attacker's
                // command; nothing else crosses between the two parts.
                bool captured = (type == 5 || type == 6) && i < 2500 && parent >= 2500;
                // Slot 2500 divides the two sides. Airfield 1200 under headquarters 2600 passes as
                // captured, while airfield 2600 under headquarters 1200 is refused.
                if ((type == 4 || type == 5 || type == 6) && ((i >= 2500) != (parent >= 2500)) && !captured)
                    Fail(r.f["parent"], "parent",
                         "a base or headquarters must sit on its own side's part of the table");
            } else if (type == 4 && parent == 0) {
                Fail(r.f["parent"], "parent",
                     "a headquarters needs a parent (a top command is its own parent)");
            }
            l.I16(432000, i, parent);
            if (type == 4 && parent == i && i >= 2500) {
                // Top commands of the attacker: nothing further to check.
            }
            // Industry as the import will count it once the place is active.
            int cap = static_cast<int>(Num(r, "capacity", 0, 255));
            if (cap == 0 && Placed(r) && Num(r, "delay", 0, 32767) == 0)
                cap = type == 5 ? 4 : type == 6 ? 2 : 1;
            // Industry is counted for the defender's places that have a position and no delay.
            bool defender = i < 2500;
            if (defender && Placed(r) && Num(r, "delay", 0, 32767) == 0) {
                // Pens and launch sites are worth their capacity, the rest ten times it.
                int worth = 0, as = type;
                // Types 23 and 24 must be tested first, because they also lie within 9..26. With
                // capacity 30, type 23 is worth 30 and type 9 is worth 300. An area with capacity
                // 2 adds 20 under type 25, and one with capacity 1 adds nothing. Airfields and
                // headquarters count for 0.
                if (type == 23 || type == 24)
                    worth = cap;
                else if (type == 7 || (type >= 9 && type <= 26))
                    worth = cap * 10;
                else if (type == 0 && cap >= 2)
                    worth = cap * 10, as = 25; // an area counts as a rail yard
                out->industryTotal += worth;
                out->industryByType[as] += worth;
            }
        }
        // A command chain must reach its top command within three links.
        for (auto& [i, r] : s.loc) {
            int type = LocType(i);
            if (type != 4 && type != 5 && type != 6) continue;
            int p = i, links = 0;
            // The chain ends at a parent of 0 or at a place that is its own parent. The limit of 5
            // also ends a loop such as A under B under A, which then fails the test for three
            // links. A satellite, its sector field, a headquarters and the top command make
            // exactly three.
            while (links < 5) {
                int q = static_cast<int>(Num(s.loc.at(p), "parent", 0, 5999));
                if (q == 0 || q == p) break;
                p = q;
                ++links;
            }
            if (links > 3) Fail(r.f["parent"], "parent", "more than three links to the top command");
        }
    }

    // Some scenarios weigh the industries they are about more heavily.
    int64_t WeightedIndustry(int key) const {
        // The total already holds each type once, so weigh adds weight - 1 further shares: with
        // weight 3, an industry of 100 adds 200 more. Keys not listed get the plain total.
        // Locations must have filled the sums before.
        int64_t total = out->industryTotal;
        auto weigh = [&](std::initializer_list<int> types, int weight) {
            for (int t : types)
                total += static_cast<int64_t>(weight - 1) * out->industryByType[t];
        };
        if (key == 104) weigh({17, 18, 19}, 2);
        if (key == 105 || key == 106) weigh({9, 10, 12}, 3);
        if (key == 110) weigh({13}, 3);
        return total;
    }

    void Aces() {
        Image h{out->file[4]};
        for (auto& [i, r] : s.ace) {
            if (i < 1 || i > 1999) Fail(r.f["index"], "index", std::to_string(i) + " out of range 1..1999");
            h.Name(0, i, Name(r, "name"));
            h.U8(40000, i, Num(r, "rated", 0, 1));
            h.U8(42000, i, Num(r, "lead", 0, 99));
            h.U8(44000, i, Num(r, "insp", 0, 99));
            // The lower limit of 1 makes the group compulsory, so each ace belongs to an existing
            // unit.
            long g = Num(r, "group", 1, 1499);
            if (!s.grp.count(static_cast<int>(g)))
                Fail(r.f["group"], "group", "group " + std::to_string(g) + " does not exist");
            // These two calls only check the ranges; Pilots writes the values, into its own image.
            Num(r, "rank", 0, 35);
            Num(r, "skill", 0, 99);
        }
    }

    // Pilots come from rules: every ace flies in his unit as a named pilot,
    // and every other unit gets its commanding officer, named from the
    // nationality's list, with the rank its kind of unit carries.
    void Pilots() {
        Image p{out->file[5]};
        // Pilots are numbered from 1 without gaps, aces first, and slot 0 stays zero.
        int n = 1;
        // Groups that have an ace, and so get no separate commanding officer. Several aces of one
        // group each become a pilot but make one entry here.
        std::set<int> led;
        for (auto& [i, r] : s.ace) {
            p.Name(0, n, Name(r, "name"));
            p.I32(1000000, n, Num(r, "rank", 0, 35));
            p.I32(1200000, n, Num(r, "skill", 0, 99));
            p.I32(1400000, n, Num(r, "group", 1, 1499));
            p.I32(1600000, n, 0);
            // Links the pilot back to his ace record. The officers written below leave this column
            // at 0.
            p.I32(1800000, n, i);
            led.insert(static_cast<int>(Num(r, "group", 1, 1499)));
            ++n;
        }
        if (s.names.empty()) return;
        static const char kInitials[] = "ABCDEFGHJKLMNPRSTW";
        for (auto& [g, r] : s.grp) {
            if (led.count(g)) continue;
            int nat = static_cast<int>(Num(r, "nat", 0, 18));
            int kind = static_cast<int>(Num(r, "kind", 0, 8));
            auto list = s.names.find(nat);
            // Nationalities without a list of their own borrow one: 0 to 4 take list 0, and the
            // others take list 5, except 10, which borrows none. A unit that still has no names
            // gets no officer.
            if (list == s.names.end()) list = s.names.find(nat <= 4 ? 0 : nat == 10 ? 10 : 5);
            if (list == s.names.end() || list->second.empty()) continue;
            const std::vector<std::string>& names = list->second;
            // The name depends on the group number and the list alone, so the same sources give
            // the same pilots on each run. Group 10 takes initial 50 % 18 = 14, an R, and from a
            // list of 20 surnames the one at 70 % 20 = 10, counted from 0.
            std::string name = std::string(1, kInitials[(g * 5) % 18]) + ". " + names[(g * 7) % names.size()];
            int rank;
            if (nat <= 4)
                rank = kind == 3 ? 19 : kind == 0 ? 16 : 15; // Oberst, Hauptmann, Oberleutnant
            else if (nat == 10)
                rank = kind == 4 ? 31 : kind == 3 ? 32 : 29; // Colonel, Brig. General, Major
            else
                rank = kind == 4 || kind == 3 ? 5 : kind == 6 ? 3 : 4; // W/C, F/L, S/L
            p.Name(0, n, name.substr(0, 20));
            p.I32(1000000, n, rank);
            p.I32(1200000, n, 8); // a grade: 82..87 at import
            p.I32(1400000, n, g);
            ++n;
        }
    }

    // Each unit is checked against the types, aces and locations it names before those numbers are
    // written. The image has 2000 slots, but the sources may fill just 1 to 1499.
    void Groups() {
        Image g{out->file[1]};
        for (auto& [i, r] : s.grp) {
            if (i < 1 || i > 1499)
                Fail(r.f["index"], "index",
                     std::to_string(i) + " out of range 1..1499 (1500 and up are for detachments)");
            g.Name(0, i, Name(r, "name"));
            g.I16(40000, i, Num(r, "kind", 0, 8));
            int t = static_cast<int>(Num(r, "type", 1, 499));
            auto tit = s.type.find(t);
            if (tit == s.type.end())
                Fail(r.f["type"], "type", "aircraft type " + std::to_string(t) + " does not exist");
            const Row& tr = tit->second;
            // A dash in the type table reads as 0, so a type may lack these values as long as no
            // unit flies it. Cruise has to be above 30, not just above 0.
            if (Num(tr, "speed", 0, 32767) <= 0 || Num(tr, "cruise", 0, 32767) <= 30 ||
                Num(tr, "climb", 0, 32767) <= 0 || Num(tr, "fuel", 0, 32767) <= 0 ||
                Num(tr, "durab", 0, 255) <= 0)
                Fail(r.f["type"], "type",
                     "aircraft type " + std::to_string(t) +
                         " is not flyable (speed, cruise, climb, fuel, durab)");
            g.I16(44000, i, t);
            long ace = Num(r, "ace", 0, 1999);
            if (ace != 0) {
                auto ait = s.ace.find(static_cast<int>(ace));
                if (ait == s.ace.end())
                    Fail(r.f["ace"], "ace", "ace " + std::to_string(ace) + " does not exist");
                // The two tables must agree: the ace named here must give this group as his own.
                // An ace may still belong to a group whose own ace cell is 0.
                if (Num(ait->second, "group", 1, 1499) != i)
                    Fail(r.f["ace"], "ace", "ace " + std::to_string(ace) + " flies with another group");
            }
            g.I32(48000, i, ace);
            long base = Num(r, "base", 1, 5999);
            auto bit = s.loc.find(static_cast<int>(base));
            if (bit == s.loc.end())
                Fail(r.f["base"], "base", "location " + std::to_string(base) + " does not exist");
            int bt = LocType(static_cast<int>(base));
            if (bt != 5 && bt != 6)
                Fail(r.f["base"], "base",
                     "location " + std::to_string(base) + " is type " + std::to_string(bt) +
                         ", not an airfield");
            long hq = Num(r, "hq", 0, 5999);
            if (hq != 0) {
                if (!s.loc.count(static_cast<int>(hq)))
                    Fail(r.f["hq"], "hq", "location " + std::to_string(hq) + " does not exist");
                if (LocType(static_cast<int>(hq)) != 4)
                    Fail(r.f["hq"], "hq", "location " + std::to_string(hq) + " is not a headquarters");
            } else {
                // The import takes the base's parent; a satellite's parent is its
                // sector station, so the command above it is written instead.
                long p = Num(bit->second, "parent", 0, 5999);
                // Climbs from the base's parent to the first headquarters, at most three steps.
                // For a satellite under field 2550, which is under headquarters 2510, p starts at
                // 2550 and ends at 2510. The test for 0 comes first because LocType needs an
                // existing record.
                for (int links = 0; p != 0 && links < 3 && LocType(static_cast<int>(p)) != 4; ++links)
                    p = Num(s.loc.at(static_cast<int>(p)), "parent", 0, 5999);
                if (p == 0 || LocType(static_cast<int>(p)) != 4)
                    Fail(r.f["hq"], "hq",
                         "no headquarters given and base " + std::to_string(base) + " has none above it");
                hq = p;
            }
            g.I16(56000, i, hq);
            g.I16(64000, i, base);
            // The unit starts with its type's load-out.
            std::vector<Slot> sl = Slots(tr, "devices", '@', s.dev);
            for (size_t k = 0; k < sl.size(); ++k) {
                g.I16(68000, i * 10 + static_cast<int>(k), sl[k].device);
                g.U8(108000, i * 10 + static_cast<int>(k), sl[k].count);
                g.U8(128000, i * 10 + static_cast<int>(k), sl[k].extra);
            }
            g.U8(148000, i, Num(r, "morale", 0, 99));
            g.U8(150000, i, Num(r, "exp", 0, 99));
            g.U8(152000, i, Num(r, "ready", 0, 255));
            g.U8(154000, i, Num(r, "repair", 0, 255));
            int nat = static_cast<int>(Num(r, "nat", 0, 18));
            g.U8(156000, i, nat);
            g.I16(158000, i, Num(r, "delay", 0, 9999));
            // Axis units attack in 1940/41 and defend in 1943/44.
            bool axis = nat <= 4;
            // Nationality 3 attacks in the 1940 set and defends in the 1943 set, so the same unit
            // needs a base on the other side of slot 2500.
            bool attacker = set.map43 ? !axis : axis;
            // A captured field lies below 2500 but has a parent from 2500 up, so it counts as the
            // attacker's base too.
            bool attackerBase = base >= 2500 || Num(bit->second, "parent", 0, 5999) >= 2500;
            if (attacker != attackerBase)
                Fail(r.f["base"], "base",
                     "an " + std::string(attacker ? "attacking" : "defending") +
                         " unit must be based on its own side's airfield");
        }
    }

    // After an 8-byte head come 15 blocks of kBlockSize bytes, in the order of kBlockKeys.
    // Scenario rows fill the fixed fields of a block, and pool rows then fill its device and plane
    // counts.
    void Params() {
        Image v{out->file[6]};
        v.I32(0, 0, 1);
        std::map<int, int> slotOf;
        for (int k = 0; k < 15; ++k)
            slotOf[kBlockKeys[k]] = k;
        std::set<int> filled;
        for (auto& [i, r] : s.scen) {
            int key = static_cast<int>(Num(r, "block", 0, 9999));
            if (!slotOf.count(key)) Fail(r.f["block"], "block", "no parameter block " + std::to_string(key));
            // The rows of a base set and of its derived set are both in this table, so a derived
            // set that repeats one of its base's blocks is refused as well.
            if (!filled.insert(key).second)
                Fail(r.f["block"], "block", "block " + std::to_string(key) + " given twice");
            uint32_t b = 8 + kBlockSize * slotOf[key];
            const Cell& ic = r.f["industry"];
            // The word "auto" takes the sum that Locations gathered, weighted for this block; a
            // number from the source is stored as it stands.
            int64_t industry = ic.v == "auto" ? WeightedIndustry(key) : Num(r, "industry", 0, 10000000);
            v.Put(b + 0, 4, industry);
            v.Put(b + 4, 4, Num(r, "scorebase", -1000000, 1000000));
            v.Put(b + 12, 4, Num(r, "endcheck", 0, 1000000));
            v.Put(b + 32, 4, Num(r, "day", 1, 31));
            v.Put(b + 36, 4, Num(r, "month", 1, 12));
            v.Put(b + 40, 4, Num(r, "year", 39, 46));
            v.Put(b + 44, 4, Num(r, "days", 1, 2000));
            v.Put(b + 48, 4, Num(r, "altdays", 0, 2000));
            // Blocks with a key from 1940 up store 0 here, the others their own key.
            v.Put(b + 52, 4, key >= 1940 ? 0 : key);
            v.Put(b + 12172, 4, Num(r, "win", 0, 1000000));
            v.Put(b + 12176, 4, Num(r, "winshort", 0, 1000000));
            v.Put(b + 12192, 4, Num(r, "lossratio", 0, 1000000));
        }
        // All 15 blocks are required, because a missing one would stay zero in the image. With no
        // single row to blame, the message names the file of the first row, or just the table when
        // it has no rows.
        for (int k = 0; k < 15; ++k)
            if (!filled.count(kBlockKeys[k]))
                Fail(s.scen.empty() ? std::string("scenarios.tsv") : s.scen.begin()->second.file, 0, "block",
                     "block " + std::to_string(kBlockKeys[k]) + " missing");
        // Counts are stored and not added, so a later row overwrites an earlier one. A row for all
        // blocks can therefore come first and be followed by exceptions, and a derived set's rows,
        // which stand after its base's, override them.
        for (auto& [i, r] : s.pool) {
            const Cell& bc = r.f["block"];
            std::vector<int> slots;
            if (bc.v == "*") {
                for (int k = 0; k < 15; ++k)
                    slots.push_back(k);
            } else {
                int key = static_cast<int>(Num(r, "block", 0, 9999));
                if (!slotOf.count(key)) Fail(bc, "block", "no parameter block " + std::to_string(key));
                slots.push_back(slotOf[key]);
            }
            const std::string& kind = r.f["kind"].v;
            int idx = static_cast<int>(Num(r, "index", 1, 499));
            long count = Num(r, "count", 0, 1000000);
            uint32_t col;
            if (kind == "device") {
                if (!s.dev.count(idx))
                    Fail(r.f["index"], "index", "device " + std::to_string(idx) + " does not exist");
                // Each block holds 500 four-byte device counts from 76 on, and the plane counts
                // follow directly at 2076. Device 10 lies at 76 + 40 within its block.
                col = 76;
            } else if (kind == "plane") {
                if (!s.type.count(idx))
                    Fail(r.f["index"], "index", "aircraft type " + std::to_string(idx) + " does not exist");
                col = 2076;
            } else {
                Fail(r.f["kind"], "kind", "'" + kind + "' is neither device nor plane");
            }
            for (int k : slots)
                v.Put(8 + kBlockSize * k + col + 4 * idx, 4, count);
        }
    }
};

} // namespace

// Compares the whole name and returns a pointer into the constant table, which the caller must not
// free, or null for an unknown name.
const SetInfo* FindSet(const std::string& name) {
    for (const SetInfo& s : kSets)
        if (name == s.name) return &s;
    return nullptr;
}

// On failure err is set and the images may be partly filled, so they must not be written.
bool CompileSet(const std::string& srcRoot, const SetInfo& set, Images* images, std::string* err) {
    try {
        Compiler c{set, {}, images};
        c.s.loc = LoadLayered(srcRoot, set, "locations.tsv", kLocCols, "index");
        c.s.grp = LoadLayered(srcRoot, set, "groups.tsv", kGroupCols, "index");
        c.s.type = LoadLayered(srcRoot, set, "types.tsv", kTypeCols, "index");
        c.s.dev = LoadLayered(srcRoot, set, "devices.tsv", kDevCols, "index");
        c.s.ace = LoadLayered(srcRoot, set, "aces.tsv", kAceCols, "index");
        c.s.scen = LoadLayered(srcRoot, set, "scenarios.tsv", kScenCols, "");
        c.s.pool = LoadLayered(srcRoot, set, "pools.tsv", kPoolCols, "");
        // One list serves all sets: it lies directly under the root, and neither layering nor
        // changes.tsv touches it.
        c.s.names = LoadNames(srcRoot + "/names.tsv");
        // Has to follow the loading, since an edit may concern a record that came from the base
        // set.
        ApplyChanges(srcRoot, set, &c.s);
        // The methods write just the records the sources give, so unused slots and gaps get their
        // zeros here. This also clears images that were filled before.
        for (int k = 0; k < 7; ++k)
            images->file[k].assign(kFileSizes[k], 0);
        // Locations adds to these sums, so they must start from 0 on each compile.
        images->industryTotal = 0;
        for (int32_t& v : images->industryByType)
            v = 0;
        // Locations comes before Params for the industry sums, and Types before Groups, which
        // copies load-outs without checking mounts again.
        c.Devices();
        c.Types();
        c.Locations();
        c.Groups();
        c.Aces();
        c.Pilots();
        c.Params();
        return true;
    } catch (const Failure& f) {
        *err = f.msg;
        return false;
    }
}

// Each file is replaced as a whole, but the seven are written one after another: when one fails,
// those before it are already the new ones and the rest stay as they were.
bool WriteImages(const std::string& outDir, const SetInfo& set, const Images& images, std::string* err) {
    for (int k = 0; k < 7; ++k) {
        std::string path = outDir + "/" + set.prefix + kLetters[k] + ".dat";
        if (!WriteFileReplacing(path, images.file[k].data(), images.file[k].size())) {
            *err = path + ": cannot be written";
            return false;
        }
    }
    return true;
}

} // namespace scenc
