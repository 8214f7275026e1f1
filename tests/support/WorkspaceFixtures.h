#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "TrendFileFixtures.h"

namespace trendtest {

// A folder tree below a temporary folder, built in a test.
class FolderTree {
public:
    const std::string& root() const { return temp_.path(); }
    // root()/relative, with the native delimiter.
    std::string path(const std::string& relative) const;
    // Creates the folder and its parents; returns its full path.
    std::string folder(const std::string& relative) const;
    // Writes a file (parents created); returns its full path.
    std::string file(const std::string& relative, const std::string& bytes = "") const;
    // A trend file of one value column, rows a minute apart from start ("yyyy/mm/dd hh:nn:ss").
    std::string trendFile(const std::string& relative, const std::string& start, int rows) const;

private:
    TempFolder temp_;
};

// Standard output and standard error of this process, caught while the object lives.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    // Ends the capture and returns what was written.
    std::string out();
    std::string err();

private:
    void finish();
    TempFolder temp_;
    int savedOut_ = -1;
    int savedErr_ = -1;
    bool finished_ = false;
};

std::string readFile(const std::string& path);

// Exit status of a child that could not set up the condition it was asked for; the test skips.
inline constexpr int kConditionUnavailable = 77;

// Runs body in a child process and returns its exit status. The child first makes folder
// read-only for itself alone, through a read-only bind mount in a mount namespace of its own,
// so that even root cannot write there (permission bits would not stop root).
int RunWithFolderReadOnly(const std::string& folder, const std::function<int()>& body);
// The same with the child's address space limited to extraBytes beyond what it holds now.
int RunUnderMemoryLimit(size_t extraBytes, const std::function<int()>& body);

}  // namespace trendtest
