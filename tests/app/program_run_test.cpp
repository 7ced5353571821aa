// Runs the real program headless and checks how start-up ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr
};

std::string MakeTempDir() {
    char tmpl[] = "/tmp/ksv_run_XXXXXX";
    return mkdtemp(tmpl);
}

// Runs the program (by default the build's own) in cwd with env added.
RunResult RunProgram(const std::string& cwd, const std::vector<std::string>& env,
                     const std::vector<std::string>& args = {},
                     const std::string& program = KSV_BINARY_DIR "/kessavar") {
    std::string cmd = "cd '" + cwd + "' && env KSV_CONFIG='" + cwd + "/settings.conf'";
    for (const std::string& e : env)
        cmd += " '" + e + "'";
    cmd += " '" + program + "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

void WriteText(const std::string& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

// A copy of the program in its own folder, away from the build's data.
std::string CopyProgram(const std::string& dir) {
    std::string copy = dir + "/bin/kessavar";
    std::string cmd = "mkdir -p '" + dir + "/bin' && cp '" KSV_BINARY_DIR "/kessavar' '" + copy + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return copy;
}

void RemoveDir(const std::string& dir) {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST(ProgramRun, WithoutDataFolderSaysWhereItLooked) {
    std::string dir = MakeTempDir();
    std::string program = CopyProgram(dir);
    RunResult r = RunProgram(dir, {"KSV_PLATFORM=headless", "KSV_DRIVES="}, {}, program);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("[ERROR] Error : Unable to find KSV data !!!"), std::string::npos) << r.output;
    for (const std::string& place :
         {dir + "\n", dir + "/bin\n", dir + "/bin/run\n", std::string("KSV_DRIVES")})
        EXPECT_NE(r.output.find(place), std::string::npos) << place << "\n" << r.output;
    RemoveDir(dir);
}

// An empty marker is not taken; the message says it was found and why not.
TEST(ProgramRun, AnEmptyMarkerIsNamedAsEmpty) {
    std::string dir = MakeTempDir();
    std::string program = CopyProgram(dir);
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/dat'").c_str()), 0);
    WriteText(dir + "/dat/ksvfind.txt", "");
    RunResult r = RunProgram(dir, {"KSV_PLATFORM=headless", "KSV_DRIVES="}, {}, program);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(dir + " (its dat/ksvfind.txt is empty"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(dir + "/bin (its"), std::string::npos) << r.output;
    RemoveDir(dir);
}

// The quit script of a normal start: the first key may end the intro film;
// the start-up menu waits for the player: quit it.
const char* const kQuitScript = "wait 2000\nchar q\nwait 2000\nchar q\n";

TEST(ProgramRun, FindsItsDataBesideItselfFromAnyFolder) {
    std::string dir = MakeTempDir();
    WriteText(dir + "/quit.txt", kQuitScript);
    RunResult r =
        RunProgram(dir, {"KSV_PLATFORM=headless", "KSV_DRIVES=", "KSV_INPUT=" + dir + "/quit.txt"}, {"-w"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[ERROR]"), std::string::npos) << r.output;
    RemoveDir(dir);
}

TEST(ProgramRun, FindsTheDataBelowADriveOfKsvDrives) {
    // The layout the README gives: DRIVE/dev/ksv/dat holds the marker and the data.
    std::string dir = MakeTempDir();
    std::string program = CopyProgram(dir);
    std::string cmd = "mkdir -p '" + dir + "/drive/dev/ksv' && ln -s '" KSV_RUNTIME_DIR "/dat' '" + dir +
                      "/drive/dev/ksv/dat'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    WriteText(dir + "/quit.txt", kQuitScript);
    RunResult r = RunProgram(dir,
                             {"KSV_PLATFORM=headless", "KSV_DRIVES=" + dir + "/none:" + dir + "/drive",
                              "KSV_INPUT=" + dir + "/quit.txt"},
                             {"-w"}, program);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[ERROR]"), std::string::npos) << r.output;
    RemoveDir(dir);
}

TEST(ProgramRun, LosingTheFocusDuringTheIntroIsNotFatal) {
    // Another window takes the focus, the intro is ended while away, and the
    // player comes back later: start-up goes on once the window is active.
    std::string dir = MakeTempDir();
    WriteText(dir + "/away.txt",
              "wait 500\ndeactivate\nwait 500\nchar q\nwait 3000\nactivate\nwait 3000\nchar q\n");
    RunResult r =
        RunProgram(KSV_RUNTIME_DIR, {"KSV_PLATFORM=headless", "KSV_INPUT=" + dir + "/away.txt"}, {"-w"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[ERROR]"), std::string::npos) << r.output;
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
    std::string dir = MakeTempDir();
    WriteText(dir + "/quit.txt", kQuitScript);
    RunResult r =
        RunProgram(KSV_RUNTIME_DIR, {"KSV_PLATFORM=headless", "KSV_INPUT=" + dir + "/quit.txt"}, {"-w"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("[ERROR]"), std::string::npos) << r.output;
    RemoveDir(dir);
}

} // namespace

// In its window (SDL, here with its display-less driver) the program still
// ends on a signal from the system or a shell: the close box asks the
// player, a signal does not.
TEST(ProgramRun, ASignalEndsTheWindowedProgram) {
    const std::string dir = MakeTempDir();
    WriteText(dir + "/settings.conf", "SkipIntro=1\n");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(KSV_RUNTIME_DIR) != 0) _exit(120);
        setenv("KSV_CONFIG", (dir + "/settings.conf").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("KSV_PLATFORM");
        execl(KSV_BINARY_DIR "/kessavar", "kessavar", "-w", static_cast<char*>(nullptr));
        _exit(121);
    }
    // Well into the start-up menu, then the signal.
    sleep(3);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program had ended before the signal";
    kill(pid, SIGTERM);
    pid_t ended = 0;
    for (int i = 0; i < 50 && ended == 0; i++) {
        usleep(100000);
        ended = waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_EQ(ended, pid) << "still running 5 s after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    RemoveDir(dir);
}
