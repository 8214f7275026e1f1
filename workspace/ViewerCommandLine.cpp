/*
 * Turns the arguments after the program name into one start-up action and gives the usage text.
 * Parse scans all arguments once, collecting file names and the first unknown option. Help returns
 * at once; everything else is decided after the loop.
 */
#include "ViewerCommandLine.h"

namespace trend {

ViewerCommandLine ViewerCommandLine::Parse(const std::vector<std::string>& arguments) {
    ViewerCommandLine line;
    std::vector<std::string> files;
    std::string unknownOption;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-", an empty argument and anything without a leading '-' count as files, as does
        // everything after "--". For example, "-- -x" gives the file "-x".
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            line.action = Action::Help;
            // Returning here lets help win over version, errors and every later argument, provided
            // it comes before "--".
            return line;
        } else if (argument == "--version") {
            line.action = Action::Version;
        } else if (unknownOption.empty()) {
            // Only the first unknown option is kept for the message.
            unknownOption = argument;
        }
    }
    // Version is settled after the loop, so a later --help still wins. It also overrides unknown
    // options and extra files.
    if (line.action == Action::Version) {
        return line;
    }
    if (!unknownOption.empty()) {
        line.action = Action::UsageError;
        line.message = "unknown option " + unknownOption;
    } else if (files.size() > 1) {
        line.action = Action::UsageError;
        line.message = "one file at a time: " + files[0] + " and " + files[1] + " were given";
    } else if (files.size() == 1) {
        // An empty argument counts as a file, so "" alone is an error rather than a start without
        // a file.
        if (files[0].empty()) {
            line.action = Action::UsageError;
            line.message = "the file name is empty";
        } else {
            line.file = files[0];
        }
    }
    return line;
}

std::string ViewerUsageText(std::string_view programName) {
    const std::string name(programName);
    return "usage: " + name + " [FILE]\n" +  //
           "       " + name + " --help | --version\n" +
           "\n"
           "Opens the trend viewer's window. With FILE it then opens the file's folder in the\n"
           "folder browser and reads the file as \"ReadFile\" does; the file's name must contain\n"
           "\"Trend\", as the browser lists only trend files.\n"
           "\n"
           "  -h, --help   print this text and exit\n"
           "  --version    print the program's version and exit\n"
           "\n"
           "The window toolkit's own options (such as -platform NAME) are taken as well.\n"
           "Settings and the folder history are kept in SETUP beside the program file, summary\n"
           "files in RaDuvav beside it; where the program's folder cannot be written, in\n"
           "$XDG_CONFIG_HOME/TrendViewer/SETUP (default ~/.config/TrendViewer/SETUP) and\n"
           "$XDG_DATA_HOME/TrendViewer/RaDuvav (default ~/.local/share/TrendViewer/RaDuvav).\n"
           "\n"
           "Texts of trend files that are not valid UTF-8 are read in the code page, and summary\n"
           "files are written in it: TRENDVIEWER_CODEPAGE (932, 1252 or utf-8) when it is set,\n"
           "else 932 where the language (the first of LC_ALL, LC_CTYPE and LANG that is set)\n"
           "begins with \"ja\", else 1252. Another TRENDVIEWER_CODEPAGE is refused (exit status\n"
           "64).\n";
}

}  // namespace trend
