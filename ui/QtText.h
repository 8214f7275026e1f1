#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "TrendColors.h"

class QUrl;

namespace trend {

// The engine's texts are UTF-8.
inline QString toQ(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string fromQ(const QString& text) {
    return text.toUtf8().toStdString();
}

// Paths are bytes below the window, whatever the file system names hold; this is the one
// mapping between them and the window's texts. A UTF-8 sequence is its character, and a byte
// that is not UTF-8 becomes a lone surrogate U+DC80..U+DCFF (drawn as a replacement glyph) that
// maps back to the byte, so that a path shown, and edited, in a widget keeps its bytes. A NUL
// ends a path.
QString pathToQ(std::string_view bytes);
std::string pathFromQ(const QString& text);
// The path of a local file URL (a drop), from the bytes its percent-encoding carries.
std::string pathFromUrl(const QUrl& url);

// 0x00BBGGRR to a colour.
inline QColor toQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace trend
