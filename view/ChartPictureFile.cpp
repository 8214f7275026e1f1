/*
 * Maps a save name's extension, in any case, to a picture kind and builds the message for other
 * names. It also remembers the folder of the last saved picture for the next dialog.
 */
#include "ChartPictureFile.h"

#include <algorithm>
#include <cctype>

#include "MessageText.h"
#include "PlatformPath.h"

namespace trend {
namespace {

std::string lowerExtension(const std::string& path) {
    // Only the last component is searched, so a dot in a folder name is ignored. "Plot.tar.PNG"
    // yields ".png".
    const std::string name = LastPathComponent(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return {};
    }
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

std::optional<PictureKind> PictureKindOf(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".png") {
        return PictureKind::Png;
    }
    if (extension == ".pdf") {
        return PictureKind::Pdf;
    }
    if (extension == ".svg") {
        return PictureKind::Svg;
    }
    return std::nullopt;
}

std::string UnknownPictureKindText(const std::string& path) {
    return ShownText(path) + ": the name must end in .png, .pdf or .svg";
}

void PictureFolderMemory::saved(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        // A file at the root, such as "/a.png", keeps "/" as its folder. A bare name leaves the
        // remembered folder unchanged.
        last_ = path.substr(0, slash == 0 ? 1 : slash);
    }
}

}  // namespace trend
