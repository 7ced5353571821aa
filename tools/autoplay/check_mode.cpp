#include "tools/autoplay/check_mode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/table_check.h"

bool TakeCheckFlag(int* argc, char** argv) {
    bool found = false;
    int kept = 0;
    for (int i = 0; i < *argc; i++) {
        if (i > 0 && std::strcmp(argv[i], "--check") == 0) {
            found = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    *argc = kept;
    return found;
}

void CheckTablesAfterDay() {
    const TableFault fault = CheckTables(LiveTableView());
    if (!fault) return;
    std::fflush(stdout);
    std::fprintf(stderr, "check failed after day %d: %s\n", gDay, fault.Text().c_str());
    std::fflush(stderr);
    std::_Exit(4);
}
