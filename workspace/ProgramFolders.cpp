/*
 * Decides where the program keeps its setup and summary folders. UserFolders takes the XDG config
 * and data homes, falling back on the home folder plus .config and .local/share. Choose keeps both
 * folders beside the program when its folder accepts new files, and otherwise puts them under the
 * user folders. Create makes them.
 */
#include "ProgramFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "PlatformPath.h"
#include "SummaryWriter.h"

namespace trend {
namespace {

// A relative XDG value is ignored, as the XDG base-directory rules require.
bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string userHome(const char* home, std::string_view below) {
    // An empty result tells Choose to keep that folder beside the program.
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return JoinPath(home, below);
}

}  // namespace

UserFolders UserFolders::From(const char* xdgConfigHome, const char* xdgDataHome,
                              const char* home) {
    UserFolders user;
    user.configHome = isAbsolute(xdgConfigHome) ? xdgConfigHome : userHome(home, ".config");
    user.dataHome = isAbsolute(xdgDataHome) ? xdgDataHome : userHome(home, ".local/share");
    return user;
}

UserFolders UserFolders::FromEnvironment() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // When HOME is unset or empty, the password entry of the real user supplies the home
        // folder.
        if (const passwd* entry = ::getpwuid(::getuid())) {
            home = entry->pw_dir;
        }
    }
    return From(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), home);
}

ProgramFolders ProgramFolders::Choose(std::string_view programFolder, bool programFolderTakesFiles,
                                      const UserFolders& user) {
    ProgramFolders folders;
    folders.setupFolder_ = JoinPath(programFolder, kSetupFolderName);
    folders.summaryFolder_ = JoinPath(programFolder, kSummaryFolderName);
    if (programFolderTakesFiles) {
        return folders;
    }
    // Without a home folder there is nowhere better; each folder falls back on its own.
    if (!user.configHome.empty()) {
        folders.setupFolder_ =
            JoinPath(JoinPath(user.configHome, kUserFolderName), kSetupFolderName);
        // Either folder moving sets besideProgram_ to false, even when the other one stays beside
        // the program.
        folders.besideProgram_ = false;
    }
    if (!user.dataHome.empty()) {
        folders.summaryFolder_ =
            JoinPath(JoinPath(user.dataHome, kUserFolderName), kSummaryFolderName);
        folders.besideProgram_ = false;
    }
    return folders;
}

ProgramFolders ProgramFolders::ForProgram(std::string_view programFile, const UserFolders& user) {
    const std::string programFolder = ParentPath(programFile);
    return Choose(programFolder, FolderTakesNewFiles(programFolder), user);
}

void ProgramFolders::Create() const {
    for (const std::string* folder : {&summaryFolder_, &setupFolder_}) {
        // Beside the program, the folders go through CreateFolder. Under the user folders, missing
        // parents are created too, and a failure is ignored here.
        if (besideProgram_) {
            CreateFolder(*folder);
        } else {
            std::error_code ignored;
            std::filesystem::create_directories(ToFileSystemPath(*folder), ignored);
        }
    }
}

bool FolderTakesNewFiles(std::string_view folder) {
    std::string probe = JoinPath(ToFileSystemPath(folder), ".TrendViewer-write-test-XXXXXX");
    // mkstemp fills in the XXXXXX and creates a new file there. Success shows that the folder
    // takes new files, and the probe is removed at once.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace trend
