// Runs the campaign runner as its own process in a data folder of the
// test's own.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace autoplay_fixture {

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string output;
};

// The built data folder with a save folder of the run's own, so that runs
// never share their autosaves. The player handles (ksvuser.dat) are a
// player's own: a run never shares another's through a link.
inline fs::path MakeRunFolder(const std::string& name, const std::string& group = "autoplay") {
    const fs::path dir = fs::path(KSV_BINARY_DIR) / "test-tmp" / group / name;
    // A folder kept from an earlier failed run goes: its links would clash with the new ones.
    fs::remove_all(dir);
    fs::create_directories(dir / "dat" / "save");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KSV_RUNTIME_DIR) / "dat"))
        if (e.path().filename() != "save" && e.path().filename() != "ksvuser.dat")
            fs::create_symlink(e.path(), dir / "dat" / e.path().filename());
    return dir;
}

inline RunResult RunAutoplay(const fs::path& cwd, const std::string& args,
                             const fs::path& program = fs::path(KSV_BINARY_DIR) / "kessavar-autoplay") {
    const std::string cmd = "cd '" + cwd.string() + "' && env KSV_DRIVES= KSV_CONFIG='" +
                            (cwd / "settings.conf").string() + "' '" + program.string() + "' " + args +
                            " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        r.lines.push_back(line);
    return r;
}

} // namespace autoplay_fixture
