// The campaign runner's end-of-run reports: the aircraft types flown with
// their first day in the air and month in service (--types), and the history
// column of the totals, which shows only figures of the set-up's own dates.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct TypeRecord {
    int index = 0;
    std::string service; // as the runner prints it: "MM/YY" or "-"
    int month = 0, year = 0;
};

// The types of a data source, by name: the "avail" column's M/YY, "-" for none.
std::map<std::string, TypeRecord> ReadTypes(const std::string& file) {
    std::map<std::string, TypeRecord> types;
    std::ifstream in(fs::path(KSV_SOURCE_DIR) / file);
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');)
            cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < cells.size() && i < header.size(); ++i)
            row[header[i]] = cells[i];
        TypeRecord t;
        t.index = std::stoi(row["index"]);
        t.service = "-";
        if (std::sscanf(row["avail"].c_str(), "%d/%d", &t.month, &t.year) == 2) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d/%02d", t.month, t.year);
            t.service = text;
        }
        types[row["name"]] = t;
    }
    return types;
}

struct TypesCase {
    const char* args;
    const char* typesFile;
};

void PrintTo(const TypesCase& c, std::ostream* os) {
    *os << c.args;
}

class RunnerTypes : public ::testing::TestWithParam<TypesCase> {};

TEST_P(RunnerTypes, ListsTheTypesFlownWithTheirServiceMonth) {
    const TypesCase& c = GetParam();
    const fs::path dir = MakeRunFolder(test_names::TestName(c.args), "runner-types");
    const RunResult plain = RunAutoplay(dir, std::string(c.args) + " --minimised");
    const RunResult r = RunAutoplay(dir, std::string(c.args) + " --minimised --types");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::map<std::string, TypeRecord> types = ReadTypes(c.typesFile);
    ASSERT_GT(types.size(), 20u) << c.typesFile;

    std::set<std::string> days; // the dates the day lines name
    for (const std::string& line : r.lines) {
        char date[16];
        int day = 0;
        if (std::sscanf(line.c_str(), "day %d %8s", &day, date) == 2) days.insert(date);
    }
    ASSERT_FALSE(days.empty()) << r.output;

    int listed = 0, early = 0, lastIndex = 0, counted = -1;
    bool defender = false, attacker = false;
    std::vector<std::string> others; // every line but the types lines
    for (const std::string& line : r.lines) {
        if (line.rfind("types ", 0) != 0) {
            others.push_back(line);
            continue;
        }
        EXPECT_EQ(counted, -1) << "the count comes last: " << line;
        if (std::sscanf(line.c_str(), "types flown before service %d", &counted) == 1) continue;
        // "types NAME first DD/MM/YY service MM/YY": the name may hold spaces.
        const size_t first = line.rfind(" first "), service = line.rfind(" service ");
        ASSERT_TRUE(first != std::string::npos && service != std::string::npos && first < service) << line;
        const std::string name = line.substr(6, first - 6), date = line.substr(first + 7, service - first - 7),
                          month = line.substr(service + 9);
        int d = 0, m = 0, y = 0;
        char tail = 0;
        ASSERT_EQ(std::sscanf(date.c_str(), "%2d/%2d/%2d%c", &d, &m, &y, &tail), 3) << line;
        ASSERT_EQ(date.size(), 8u) << line;
        ++listed;
        const auto t = types.find(name);
        ASSERT_NE(t, types.end()) << "no type named " << name << " in " << c.typesFile;
        EXPECT_EQ(month, t->second.service) << line;
        EXPECT_GT(t->second.index, lastIndex) << "in type order: " << line;
        lastIndex = t->second.index;
        (t->second.index <= 200 ? defender : attacker) = true;
        EXPECT_TRUE(days.count(date)) << "first flown on a day the run played: " << line;
        // Before the first of its month in service: an earlier year, or an earlier month of its year.
        if (t->second.service != "-") early += y < t->second.year || (y == t->second.year && m < t->second.month);
    }
    EXPECT_GT(listed, 3) << r.output;
    EXPECT_TRUE(defender && attacker) << "both sides flew\n" << r.output;
    EXPECT_EQ(counted, early) << r.output;
    // The report only watches: the game and its digest are those of a run without it.
    EXPECT_EQ(others, plain.lines);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShortSetups, RunnerTypes,
                         ::testing::Values(TypesCase{"Campaign40-day", "data/scenario/1940/types.tsv"},
                                           TypesCase{"Introductory", "data/scenario/1943/types.tsv"},
                                           TypesCase{"Campaign43 --days 3", "data/scenario/1943/types.tsv"}),
                         [](const auto& p) { return test_names::TestName(p.param.args); });

struct HistoryCase {
    const char* setup;
    const char* title; // null: no figure is kept for the set-up's dates
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.setup;
}

class RunnerHistory : public ::testing::TestWithParam<HistoryCase> {};

// Each set-up shows the published figures of its own dates or none: the
// 1940/41 set-ups play from 12 August 1940 or 1 May 1941, none the whole
// battle of 10 July to 31 October 1940; of the 1943/44 ones only the
// Introductory scenario (the raid of 14 October 1943) and BigWeek (20-25
// February 1944) play a stretch with published totals.
TEST_P(RunnerHistory, ShowsTheFiguresOfTheSetupsOwnDates) {
    const HistoryCase& c = GetParam();
    const fs::path dir = MakeRunFolder(c.setup, "runner-history");
    const RunResult r = RunAutoplay(dir, std::string(c.setup) + " --days 1 --minimised");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> totals;
    for (const std::string& line : r.lines)
        if (line.rfind("totals ", 0) == 0) totals.push_back(line);
    ASSERT_GT(totals.size(), 5u) << r.output;
    const std::string& head = totals.front();
    ASSERT_EQ(head.rfind("totals (attacker/defender)", 0), 0u) << r.output;
    if (c.title == nullptr) {
        EXPECT_NE(head.find("history: none for these dates"), std::string::npos) << head;
        EXPECT_EQ(head.find("1940"), std::string::npos) << head;
        EXPECT_EQ(head.find("Big Week"), std::string::npos) << head;
        for (size_t i = 1; i < totals.size(); ++i)
            EXPECT_EQ(totals[i].substr(totals[i].size() - 2), " -") << totals[i];
    } else {
        EXPECT_NE(head.find(std::string("history, ") + c.title), std::string::npos) << head;
        EXPECT_EQ(totals[2].rfind("totals aircraft lost", 0), 0u) << totals[2];
        EXPECT_NE(totals[2].substr(totals[2].size() - 2), " -") << "the period's losses shown: " << totals[2];
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    EverySetup, RunnerHistory,
    ::testing::Values(HistoryCase{"Campaign40-day", nullptr}, HistoryCase{"Campaign40-week", nullptr},
                      HistoryCase{"Campaign40-month", nullptr}, HistoryCase{"Campaign40-full", nullptr},
                      HistoryCase{"Campaign41-day", nullptr}, HistoryCase{"Campaign41-week", nullptr},
                      HistoryCase{"Campaign41-month", nullptr}, HistoryCase{"Campaign41-full", nullptr},
                      HistoryCase{"Introductory", "raid of 14 Oct 1943"}, HistoryCase{"Campaign43", nullptr},
                      HistoryCase{"Campaign44", nullptr}, HistoryCase{"JetAge44", nullptr},
                      HistoryCase{"Avalanche", nullptr}, HistoryCase{"Nachtjagd1", nullptr},
                      HistoryCase{"Nachtjagd1-short", nullptr}, HistoryCase{"Nachtjagd2", nullptr},
                      HistoryCase{"Nachtjagd2-short", nullptr},
                      HistoryCase{"BigWeek", "Big Week 20-25 Feb 1944"},
                      HistoryCase{"OilOffensive1", nullptr}, HistoryCase{"OilOffensive2", nullptr},
                      HistoryCase{"OilOffensive2-short", nullptr}, HistoryCase{"Nachtjagd3", nullptr},
                      HistoryCase{"Nachtjagd3-short", nullptr}, HistoryCase{"Overlord1", nullptr},
                      HistoryCase{"Overlord2", nullptr}),
    [](const auto& p) { return test_names::TestName(p.param.setup); });

} // namespace
