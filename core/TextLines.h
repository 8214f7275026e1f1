#pragma once

#include <cstddef>
#include <string_view>

namespace trend {

// The longest line read, its line end included, far above any trend line: a longer one is
// refused rather than letting a buffer grow until memory runs out (a sparse file, a link to a
// device, a recorder that writes without line ends).
inline constexpr size_t kMaxLineBytes = size_t{64} << 20;

// A line without its line end, LF or CR LF.
inline std::string_view DropLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    return line;
}

}  // namespace trend
