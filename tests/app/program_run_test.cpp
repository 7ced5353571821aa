// Runs the real program headless and checks how start-up ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

std::string MakeTempDir() {
    char tmpl[] = "/tmp/ksv_run_XXXXXX";
    return mkdtemp(tmpl);
}

RunResult RunProgram(const std::string& cwd, const std::vector<std::string>& env,
                     const std::vector<std::string>& args = {}) {
    std::string cmd = "cd '" + cwd + "' && env KSV_CONFIG='" + cwd + "/settings.conf'";
    for (const std::string& e : env) cmd += " '" + e + "'";
    cmd += " '" KSV_BINARY_DIR "/kessavar'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void RemoveDir(const std::string& dir) {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST(ProgramRun, WithoutDataFolderEndsWithTheErrorBox) {
    std::string dir = MakeTempDir();
    RunResult r = RunProgram(dir, {"KSV_PLATFORM=headless", "KSV_DRIVES="});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("[ERROR] Error : Unable to find KSV data !!!"), std::string::npos) << r.output;
    RemoveDir(dir);
}

TEST(ProgramRun, FailedEngineStartSaysSoAndExitsWithZero) {
    std::string dir = MakeTempDir();
    // An SDL video driver that does not exist: the window cannot be made.
    RunResult r = RunProgram(dir, {"KSV_PLATFORM=sdl", "SDL_VIDEODRIVER=ksv-none", "DISPLAY="});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[Error] Graphics engine could not init"), std::string::npos) << r.output;
    RemoveDir(dir);
}

TEST(ProgramRun, WithTheDataFolderStartsAndEndsInOrder) {
    RunResult r = RunProgram(KSV_RUNTIME_DIR, {"KSV_PLATFORM=headless"}, {"-w"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[ERROR]"), std::string::npos) << r.output;
}

}  // namespace
