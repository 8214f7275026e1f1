/*
 * Compares and orders names ignoring case. Each code point goes through a fixed one-to-one fold
 * covering ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic, Armenian, Latin Extended Additional
 * and fullwidth Latin letters; others compare as they are. CaseFolded folds a whole string into a
 * key, SameNameIgnoringCase folds while decoding, and sorting and position search build on
 * CaseFolded.
 */
#include "NameOrder.h"

#include <algorithm>
#include <numeric>

#include "Utf8.h"

namespace trend {
namespace {

bool isEven(char32_t c) {
    return (c & 1) == 0;
}

char32_t foldCase(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    }
    if (c == 0xB5) {
        return 0x3BC;  // micro sign folds to Greek mu
    }
    // Latin-1 capitals move up by 0x20; 0xD7, the multiplication sign, is skipped.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    if (c >= 0x100 && c <= 0x17F) {
        // These four have no one-to-one partner in the block and are left as they are.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) {
            return c;
        }
        if (c == 0x178) {
            return 0xFF;
        }
        if (c == 0x17F) {
            return 's';
        }
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            // In these two runs capitals sit on odd code points, elsewhere in the block on even
            // ones. Example: 0x141 gives 0x142, and 0x100 gives 0x101.
            return isEven(c) ? c : c + 1;  // odd capitals in these two runs
        }
        return isEven(c) ? c + 1 : c;
    }
    if (c >= 0x386 && c <= 0x3AB) {
        if (c == 0x386) {
            return 0x3AC;
        }
        if (c >= 0x388 && c <= 0x38A) {
            // 0x388 to 0x38A map to 0x3AD to 0x3AF, and 0x38E and 0x38F to 0x3CD and 0x3CE.
            return c + 37;
        }
        if (c == 0x38C) {
            return 0x3CC;
        }
        if (c == 0x38E || c == 0x38F) {
            return c + 63;
        }
        // 0x3A2 is left alone, since it has no letter.
        if (c >= 0x391 && c != 0x3A2) {
            return c + 0x20;
        }
        return c;
    }
    if (c == 0x3C2) {
        return 0x3C3;  // final sigma
    }
    if (c >= 0x400 && c <= 0x40F) {
        // 0x400 to 0x40F map to 0x450 to 0x45F.
        return c + 0x50;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 0x20;
    }
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) {
        return isEven(c) ? c + 1 : c;
    }
    if (c >= 0x531 && c <= 0x556) {
        return c + 0x30;
    }
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) {
        return isEven(c) ? c + 1 : c;
    }
    if (c >= 0xFF21 && c <= 0xFF3A) {
        return c + 0x20;
    }
    return c;
}

}  // namespace

std::u32string CaseFolded(std::string_view utf8) {
    std::u32string out = CodePoints(utf8);
    std::transform(out.begin(), out.end(), out.begin(), foldCase);
    return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal bytes return early. Otherwise, "ab" against "abc" ends with j short of b.size(),
    // giving false.
    if (a == b) {
        return true;
    }
    // Folded as they are read, so that a search through a long list allocates nothing.
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // One code point maps to one code point, so "ß" never equals "ss".
        if (foldCase(NextCodePoint(a, i)) != foldCase(NextCodePoint(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

void SortNamesIgnoringCase(std::vector<std::string>& names) {
    // Each name is folded once rather than at every comparison. The stable sort keeps equal keys,
    // such as "Data" and "data", in their given order.
    std::vector<std::u32string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(CaseFolded(name));
    }
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t i : order) {
        sorted.push_back(std::move(names[i]));
    }
    names = std::move(sorted);
}

int PositionOfName(const std::vector<std::string>& names, std::string_view name) {
    // An exact spelling wins over an earlier entry that only matches ignoring case.
    auto exact = std::find(names.begin(), names.end(), name);
    if (exact != names.end()) {
        return static_cast<int>(exact - names.begin());
    }
    const std::u32string key = CaseFolded(name);
    for (size_t i = 0; i < names.size(); ++i) {
        if (CaseFolded(names[i]) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace trend
