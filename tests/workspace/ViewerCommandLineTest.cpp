/*
 * Tests ViewerCommandLine::Parse, which turns the program's arguments into one action (Start,
 * Help, Version or UsageError), at most one file to open, and a message for a usage error.
 */
#include <gtest/gtest.h>

#include "ViewerCommandLine.h"

namespace {

using trend::ViewerCommandLine;
using Action = ViewerCommandLine::Action;

TEST(ViewerCommandLine, StartsWithAFileOrNoneAndAnswersHelpAndVersion) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Action action;
        const char* file;
        const char* message;
    };
    // "--help" or "-h" anywhere wins over every other argument, including a bad option.
    // "--version" wins over a file. After "--", arguments are file names even if they look like
    // options, and "-" alone is a file name.
    const Case cases[] = {
        {"nothing", {}, Action::Start, "", ""},
        {"a file", {"/data/x_Trend.csv"}, Action::Start, "/data/x_Trend.csv", ""},
        {"a file after --", {"--", "--help"}, Action::Start, "--help", ""},
        {"a file named -", {"-"}, Action::Start, "-", ""},
        {"help", {"--help"}, Action::Help, "", ""},
        {"short help", {"-h"}, Action::Help, "", ""},
        {"help wins over anything else",
         {"a", "b", "--bad", "--version", "--help"},
         Action::Help,
         "",
         ""},
        {"version", {"--version"}, Action::Version, "", ""},
        {"version beside a file", {"x.csv", "--version"}, Action::Version, "", ""},
        {"unknown option",
         {"--frobnicate", "x.csv"},
         Action::UsageError,
         "",
         "unknown option --frobnicate"},
        {"two files", {"a.csv", "b.csv"}, Action::UsageError, "", "one file at a time"},
        {"empty file name", {""}, Action::UsageError, "", "empty"},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine line = ViewerCommandLine::Parse(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.name;
        EXPECT_EQ(line.file, c.file) << c.name;
        // The message is checked by substring. With an empty expected message, find("") returns 0
        // for any message, so those cases check nothing about the message.
        EXPECT_NE(line.message.find(c.message), std::string::npos)
            << c.name << ": " << line.message;
    }
}

}  // namespace
