#pragma once

#include <optional>
#include <string>

namespace trend {

// What Ctrl+S writes, by the extension of the name chosen (in any case): a PNG of what "Copy
// Bitmap" copies, or the chart drawn as vectors in a PDF page or an SVG drawing.
enum class PictureKind { Png, Pdf, Svg };

// Nothing for a name with another extension or none.
std::optional<PictureKind> PictureKindOf(const std::string& path);

// The message for a name with another extension.
std::string UnknownPictureKindText(const std::string& path);

// The folder the save dialog opens in: the one the last picture was saved in during this
// session, else the given first folder. It is not kept when the window closes.
class PictureFolderMemory {
public:
    std::string folderFor(const std::string& firstFolder) const {
        return last_.empty() ? firstFolder : last_;
    }
    // A picture was saved as path.
    void saved(const std::string& path);

private:
    std::string last_;
};

}  // namespace trend
