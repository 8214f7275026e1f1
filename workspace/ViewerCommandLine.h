#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trend {

// The viewer's command line: nothing, or one file to read once the window is up (a desktop
// entry's %f), or --help or --version. The window toolkit's own options are taken out before.
struct ViewerCommandLine {
    enum class Action { Start, Help, Version, UsageError };

    Action action = Action::Start;
    std::string file;     // Start: the file to read after start-up; empty for none
    std::string message;  // UsageError: what is wrong, for the user

    // arguments: without the program name. --help and --version win over anything else
    // before "--", so that they work whatever else is given; after "--" every argument is a
    // file name.
    static ViewerCommandLine Parse(const std::vector<std::string>& arguments);
};

std::string ViewerUsageText(std::string_view programName);

}  // namespace trend
