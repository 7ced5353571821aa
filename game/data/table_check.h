// The consistency check of the record tables: links and indexes inside their
// tables, chains that end, tallies that never go negative. It reads a view of
// the tables, so it runs on the live tables and on the records a load has
// staged but not yet copied.
#pragma once

#include <cstdint>
#include <string>

struct CampaignBlock;
struct Location;
struct Group;
struct Plane;
struct Pilot;
struct Raid;
struct Flight;

// Pointers to whole tables (each of its full slot count) and their counts.
struct TableView {
    const CampaignBlock* campaign;
    const Location* locations;
    const Group* groups;
    const Plane* planes;
    const Pilot* pilots;
    const Raid* raids;
    const Flight* flights;
    uint32_t locationCount;
    uint32_t planeCount;
    uint32_t pilotCount;
    uint32_t flightCount;
    int32_t cloudFieldWidth;
    int32_t cloudFieldHeight;
};

// The first broken rule: which table, which record (-1 for a table-wide
// value) and what is wrong. rule is null when every rule holds.
struct TableFault {
    const char* table = nullptr;
    int32_t record = -1;
    const char* rule = nullptr;
    int64_t value = 0; // the offending value

    explicit operator bool() const { return rule != nullptr; }
    std::string Text() const;
};

// The game's own tables.
TableView LiveTableView();
TableFault CheckTables(const TableView& view);
