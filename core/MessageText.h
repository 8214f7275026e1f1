#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trend {

// Texts from files and paths, made fit to stand in a message that reaches a terminal or a
// message box: control characters (NUL, ESC, BEL, CR, DEL and the C1 controls) and bytes that
// are not UTF-8 are written as \xNN (\u0080 .. \u009f for C1 controls), so that no text of a
// file can rewrite the user's terminal or cut the message short.
std::string EscapedText(std::string_view text);

// EscapedText, cut after maxCharacters characters with "..." to show the cut; never inside a
// UTF-8 character or an escape.
inline constexpr size_t kShownCharacters = 200;
std::string ShownText(std::string_view text, size_t maxCharacters = kShownCharacters);

}  // namespace trend
