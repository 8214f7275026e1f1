#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RootFolderBox.h"

namespace trend {

// What closing the window reports: why a file was not written, one message a file. The window
// shows them and closes all the same.
struct SaveOnCloseResult {
    std::vector<std::string> problems;
    bool historyWritten = false;
};

// The settings file and the folder history file in the folder "SETUP" next to the program
// file, named after the program: for /opt/tv/Viewer, SETUP/Viewer.ini and SETUP/Viewer.csv.
class SetupFiles {
public:
    static constexpr std::string_view kSection = "SETUP";
    static constexpr std::string_view kLastPositionKey = "LASTPOSITION";

    // programFile: the full path of the running program file.
    static SetupFiles ForProgram(std::string_view programFile);
    // The files of that program in a setup folder of its own choosing (ProgramFolders).
    static SetupFiles InFolder(std::string_view setupFolder, std::string_view programFile);
    SetupFiles(std::string setupFolder, std::string historyFile, std::string settingsFile);

    const std::string& setupFolder() const { return setupFolder_; }
    const std::string& historyFile() const { return historyFile_; }
    const std::string& settingsFile() const { return settingsFile_; }

    // Replaces the history with the lines of the history file. A file that is there but is no
    // regular file or cannot be read leaves the history as it is, and is left as it is at
    // close; the message names it.
    std::optional<std::string> LoadFolderHistory(RootFolderBox& box);
    // The text of the box := the last data root, empty when the file, section or key is missing.
    // A file that is no regular file or cannot be read gives the empty text, is left as it is
    // at close, and the message names it.
    std::optional<std::string> ReadSettings(RootFolderBox& box);
    // Writes the text as the last data root, then the history, each where it may be written: a
    // file the user cannot write, or one that is no regular file, is not replaced, and the
    // result says so; the other file is written all the same.
    SaveOnCloseResult saveOnClose(const RootFolderBox& box) const;
    // The messages of LoadFolderHistory and ReadSettings so far, for a window to show once it
    // is up.
    const std::vector<std::string>& problemsAtStart() const { return problemsAtStart_; }

private:
    std::string startsWithoutIt(const std::string& problem);

    std::string setupFolder_;
    std::string historyFile_;
    std::string settingsFile_;
    // Files that could not be read at start-up: writing them would lose what they hold.
    bool historyUnread_ = false;
    bool settingsUnread_ = false;
    std::vector<std::string> problemsAtStart_;
};

}  // namespace trend
