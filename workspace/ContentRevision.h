#pragma once

#include <atomic>
#include <cstdint>

namespace trend {

// A number that changes whenever a list's entries change and that no other list's entries
// ever had, so that a view can tell at a glance whether it already shows them (a refresh in a
// run through a folder of 100,000 files must not compare them all). A copy keeps the number: it
// holds the same entries.
class ContentRevision {
public:
    uint64_t value() const { return value_; }
    void bump() { value_ = next(); }

private:
    static uint64_t next() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }
    uint64_t value_ = next();
};

}  // namespace trend
