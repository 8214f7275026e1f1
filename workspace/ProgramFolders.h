#pragma once

#include <string>
#include <string_view>

namespace trend {

// The user's own folders for settings and for data, named by the XDG base-directory rules.
struct UserFolders {
    std::string configHome;  // $XDG_CONFIG_HOME, else $HOME/.config
    std::string dataHome;    // $XDG_DATA_HOME, else $HOME/.local/share

    // From the values of XDG_CONFIG_HOME, XDG_DATA_HOME and HOME, nullptr for an unset one. A
    // relative or empty XDG value counts as unset, as the rules ask. A field stays empty when
    // it needs HOME and HOME is unset or empty.
    static UserFolders From(const char* xdgConfigHome, const char* xdgDataHome, const char* home);
    // From this process's environment; without HOME, the home folder of the password database.
    static UserFolders FromEnvironment();
};

// Where the program keeps SETUP (the settings and the folder history) and RaDuvav (the
// summary files): beside the program file wherever that folder takes new files. A program
// installed where it cannot write keeps them in the user's folders instead, so that its
// settings and summaries are not lost: configHome/TrendViewer/SETUP and
// dataHome/TrendViewer/RaDuvav. The names of the files inside stay the same.
class ProgramFolders {
public:
    // The program's folder in the user's config and data folders.
    static constexpr std::string_view kUserFolderName = "TrendViewer";
    static constexpr std::string_view kSetupFolderName = "SETUP";

    // programFolder: the folder of the running program file, without a trailing delimiter.
    static ProgramFolders Choose(std::string_view programFolder, bool programFolderTakesFiles,
                                 const UserFolders& user);
    // Tries whether the program file's folder takes new files, then chooses.
    static ProgramFolders ForProgram(std::string_view programFile, const UserFolders& user);

    const std::string& setupFolder() const { return setupFolder_; }
    const std::string& summaryFolder() const { return summaryFolder_; }
    bool besideProgram() const { return besideProgram_; }

    // Creates both folders: beside the program one level each, in the user's folders with
    // every missing level. Failures are ignored: they show when a file there cannot be written.
    void Create() const;

private:
    std::string setupFolder_;
    std::string summaryFolder_;
    bool besideProgram_ = true;
};

// True when a new file can be created in folder. It tries, with a temporary file removed at
// once: permission bits tell nothing for root, nor about a read-only mount.
bool FolderTakesNewFiles(std::string_view folder);

}  // namespace trend
