/*
 * Checks the trace stack: pushing, replacing the top entry, popping, and the fatal exit at either
 * limit. Every test shares the global gDStackDepth, which the fixture sets to 0 before and after
 * each one.
 */
#include "app/trace_stack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class TraceStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("KSV_PLATFORM", "headless", 1);
        gDStackDepth = 0;
    }
    void TearDown() override { gDStackDepth = 0; }
};

TEST_F(TraceStackTest, EntriesAreStoredUnformatted) {
    PushDStack("in MoveFactory%55@");
    PushDStack("In LiveMouse%52@");
    EXPECT_EQ(gDStackDepth, 2);
    EXPECT_EQ(DStackEntry(0), "in MoveFactory%55@");
    SetDStackTop("in AIBuildRAID43.11%85@");
    EXPECT_EQ(DStackEntry(1), "in AIBuildRAID43.11%85@");
    EXPECT_EQ(DStackEntry(0), "in MoveFactory%55@");
    PopDStack();
    PopDStack();
    EXPECT_EQ(gDStackDepth, 0);
    // An entry keeps at most 511 characters, so 600 are cut without an error.
    std::string longName(600, 'n');
    PushDStack(longName.c_str());
    EXPECT_EQ(DStackEntry(0), longName.substr(0, 511));
    PopDStack();
}

TEST_F(TraceStackTest, SetTopOnEmptyStackDoesNothing) {
    // The slot is filled while the depth stays 0, so a stray write by SetDStackTop would replace
    // the "k".
    gDStack[0] = "k";
    SetDStackTop("in Nothing");
    EXPECT_EQ(gDStackDepth, 0);
    EXPECT_EQ(DStackEntry(0), "k");
    EXPECT_EQ(DStackEntry(-1), "");
    EXPECT_EQ(DStackEntry(kDStackSlots), "");
}

TEST_F(TraceStackTest, FortyNineNestedPushesSucceed) {
    for (int i = 0; i < 49; ++i)
        PushDStack("in Deep");
    EXPECT_EQ(gDStackDepth, 49);
}

TEST_F(TraceStackTest, FiftiethPushIsFatal) {
    // The pushes run in a child process, so its exit leaves this one running and its depth
    // untouched.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 50; ++i)
                PushDStack("in Deep");
        },
        ::testing::ExitedWithCode(1), "overflow of dstack");
}

TEST_F(TraceStackTest, PopOnEmptyStackIsFatal) {
    EXPECT_EXIT(PopDStack(), ::testing::ExitedWithCode(1), "underflow of dstack");
}

} // namespace
