/*
 * Keeps a spin edit's text, position, arrow increment and preset buttons in step. The text is the
 * one value, read as seconds or as files between refreshes. Text matching a preset checks that
 * button and re-enters choosePreset once. The calls stop because checked_ and the text already
 * match.
 */
#include "DecimationControls.h"

#include <algorithm>

#include "NumberText.h"

namespace trend {

int DecimationControls::seconds() const {
    return StrToIntDef(text_, 0);
}

int DecimationControls::filesBetweenRefreshes() const {
    return StrToIntDef(text_, 1);
}

void DecimationControls::choosePreset(int tag) {
    const auto found = std::find(kTags.begin(), kTags.end(), tag);
    checked_ = found == kTags.end() ? -1 : static_cast<int>(found - kTags.begin());
    // Tag 0 would make the arrows do nothing, so its increment is 1.
    increment_ = tag == 0 ? 1 : tag;
    setPosition(tag);
}

void DecimationControls::setPosition(int position) {
    position_ = position;
    const std::string text = std::to_string(position);
    if (text != text_) {
        setText(text);
    }
}

void DecimationControls::setText(const std::string& text) {
    text_ = text;
    textChanged();
}

void DecimationControls::textChanged() {
    const int value = seconds();
    const auto found = std::find(kTags.begin(), kTags.end(), value);
    if (found == kTags.end()) {
        checked_ = -1;
        return;
    }
    const int index = static_cast<int>(found - kTags.begin());
    if (index != checked_) {
        checked_ = index;  // selecting a button raises its click
        choosePreset(*found);
    }
}

void DecimationControls::arrowClick(bool up) {
    const int current = std::clamp(StrToIntDef(text_, position_), kMinimum, kMaximum);
    // The sum is formed in long long so a large increment near the int limits cannot wrap before
    // the clamp.
    const long long moved = static_cast<long long>(current) + (up ? increment_ : -increment_);
    position_ = static_cast<int>(std::clamp<long long>(moved, kMinimum, kMaximum));
    const std::string text = std::to_string(position_);
    if (text != text_) {
        setText(text);
    }
}

}  // namespace trend
