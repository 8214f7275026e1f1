/*
 * Turns a Windows-style command line into an argument vector, starts it with posix_spawnp and
 * waits for it, writing trace lines. LaunchArguments splits the line and maps NotePad.exe and
 * explorer.exe to a desktop editor or xdg-open. RunAndWait spawns the child, records its pid in
 * childProcess (or the reason in lastStartFailure) and then waits with waitpid, either blocking or
 * polling through a callback. CloseChildProcess only forgets the pid.
 */
#include "Mycreateprocess.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NameOrder.h"
#include "PlatformPath.h"

extern char** environ;

namespace trend {

std::optional<int> childProcess;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Needs a regular file that access() reports as executable for the real user.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool foundOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An empty PATH entry, from a leading colon or "::", means the current folder, as the shell
    // treats it. Without PATH, /usr/bin:/bin is searched.
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (folder.empty()) {
            folder = ".";
        }
        if (isExecutableFile(folder + "/" + program)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        folders.remove_prefix(colon + 1);
    }
}

// The first word of a command line and what follows it (blanks after the word dropped).
std::pair<std::string, std::string_view> firstWord(std::string_view commandLine) {
    // The program name comes from SplitCommandLine with its quotes removed. The raw line is then
    // scanned with the same quote rule to find where the rest starts. For "\"C:\\My Apps\\a.exe\"
    // x y" the rest is "x y".
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) {
        return {std::string(), std::string_view()};
    }
    size_t i = 0;
    while (i < commandLine.size() && isBlank(commandLine[i])) {
        ++i;
    }
    bool quoted = false;
    while (i < commandLine.size() && (quoted || !isBlank(commandLine[i]))) {
        quoted = commandLine[i] == '"' ? !quoted : quoted;
        ++i;
    }
    while (i < commandLine.size() && isBlank(commandLine[i])) {
        ++i;
    }
    return {words.front(), commandLine.substr(i)};
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        // A quote joins text on both sides: a"b c"d gives the single word "ab cd". An empty pair
        // "" still makes an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (isBlank(c) && !quoted) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string TextEditorProgram() {
    // The first editor found on PATH wins, in this order.
    for (const char* editor :
         {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma"}) {
        if (foundOnPath(editor)) {
            return editor;
        }
    }
    return "xdg-open";
}

std::vector<std::string> LaunchArguments(std::string_view commandLine) {
    auto [program, rest] = firstWord(commandLine);
    if (SameNameIgnoringCase(program, "NotePad.exe")) {
        std::vector<std::string> arguments{TextEditorProgram()};
        std::string_view file = rest;
        // Trailing blanks and one enclosing pair of quotes are removed. Inner quotes stay as part
        // of the name.
        while (!file.empty() && isBlank(file.back())) {
            file.remove_suffix(1);
        }
        if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
            file = file.substr(1, file.size() - 2);
        }
        if (!file.empty()) {
            arguments.push_back(ToFileSystemPath(file));
        }
        return arguments;
    }
    // Any other program keeps its split words, and posix_spawnp looks the first one up on PATH.
    std::vector<std::string> arguments = SplitCommandLine(commandLine);
    if (SameNameIgnoringCase(program, "explorer.exe")) {
        // Every argument after the program is converted, options included.
        arguments.front() = "xdg-open";
        for (size_t i = 1; i < arguments.size(); ++i) {
            arguments[i] = ToFileSystemPath(arguments[i]);
        }
    }
    return arguments;
}

void ReportLastError(const char* label) {
    // errno is saved first, because the fflush calls may change it.
    const int error = errno;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", label, std::strerror(error));
    std::fflush(stderr);
}

std::optional<StartFailure> lastStartFailure;

namespace {

// Waits for the child, giving the caller a turn every few milliseconds; 0 when the caller gave
// up the wait.
pid_t waitForChild(pid_t pid, int& status, const WhileWaiting& whileWaiting) {
    if (!whileWaiting) {
        pid_t waited = 0;
        do {
            // A blocking wait is only retried when a signal interrupts it.
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        return waited;
    }
    for (;;) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        // 0 means the child is still running, and EINTR is retried. A pid or any other error ends
        // the wait.
        if (waited != 0 && !(waited < 0 && errno == EINTR)) {
            return waited;
        }
        if (!whileWaiting()) {
            return 0;
        }
        ::usleep(15000);
    }
}

}  // namespace

int RunAndWait(const std::string& commandLine, const WhileWaiting& whileWaiting) {
    // Reset at each call, so a successful start leaves nullopt.
    lastStartFailure.reset();
    std::vector<std::string> arguments = LaunchArguments(commandLine);
    if (arguments.empty()) {
        // For an empty command line, ENOENT is set so that the trace shows a not-found text, with
        // an empty program.
        errno = ENOENT;
        lastStartFailure = StartFailure{std::string(), std::strerror(errno)};
        ReportLastError("CreateProcess");
        return -1;
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // argv points into the strings in arguments, which live until the call returns.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The child inherits the environment and the current folder.
    const int started = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (started != 0) {
        errno = started;
        lastStartFailure = StartFailure{arguments.front(), std::strerror(started)};
        ReportLastError("CreateProcess");
        return -1;
    }
    // The pid stays in childProcess until CloseChildProcess, also when the wait is abandoned.
    childProcess = static_cast<int>(pid);
    std::printf("child processId=%d\n", static_cast<int>(pid));
    std::fflush(stdout);

    int status = 0;
    const pid_t waited = waitForChild(pid, status, whileWaiting);
    if (waited == 0) {
        std::printf("wait result=WAIT_ABANDONED\n");
        std::fflush(stdout);
        return -1;
    }
    if (waited < 0) {
        ReportLastError("wait result=WAIT_FAILED");
        return -1;
    }
    std::printf("wait result=WAIT_OBJECT_0\n");
    int exitCode = 0;
    if (WIFEXITED(status)) {
        exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // Example: a child killed by SIGKILL (9) gives 137, traced as "exitCode=137/89".
        exitCode = 128 + WTERMSIG(status);
    } else {
        // A status that is neither an exit nor a signal is reported as a failed step.
        std::fflush(stdout);
        errno = ECHILD;
        ReportLastError("GetExitCodeProcess");
        return -1;
    }
    std::printf("exitCode=%d/%x\n", exitCode, static_cast<unsigned>(exitCode));
    std::fflush(stdout);
    return exitCode;
}

bool CloseChildProcess() {
    // The child has been reaped by the wait; there is nothing left to release.
    childProcess.reset();
    return true;
}

}  // namespace trend
