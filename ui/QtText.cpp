/*
 * Converts between path bytes, cut at their first NUL, and QString in both directions, so that a
 * path that is not UTF-8 survives a trip through the widgets. pathToQ emits each valid UTF-8
 * sequence as its character and each other byte as a surrogate unit. pathFromQ reads such units
 * back as bytes. pathFromUrl takes the bytes straight from the URL's percent-encoding.
 */
#include "QtText.h"

#include <QByteArray>
#include <QUrl>

#include "Utf8.h"

namespace trend {
namespace {

// A stray byte b maps to 0xDC00 + b; for example 0xE9 becomes U+DCE9.
constexpr char16_t kByteSurrogates = 0xDC00;

}  // namespace

QString pathToQ(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    QString text;
    // One unit per byte is an upper bound, since no sequence yields more units than it has bytes.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t at = 0; at < bytes.size();) {
        // A zero length marks a byte that starts no valid sequence. Only that byte is taken, and
        // decoding resumes at the next one.
        if (Utf8SequenceLength(bytes.substr(at)) == 0) {
            text += QChar(
                static_cast<char16_t>(kByteSurrogates + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        const char32_t cp = NextCodePoint(bytes, at);
        // A code point beyond U+FFFF needs a pair; U+1F600 becomes D83D DE00.
        if (cp >= 0x10000) {
            text += QChar(QChar::highSurrogate(cp));
            text += QChar(QChar::lowSurrogate(cp));
        } else {
            text += QChar(static_cast<char16_t>(cp));
        }
    }
    return text;
}

std::string pathFromQ(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == 0) {
            break;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (unit >= kByteSurrogates + 0x80 && unit <= kByteSurrogates + 0xFF) {
            bytes += static_cast<char>(unit - kByteSurrogates);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);  // half a pair stands for no byte
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::string pathFromUrl(const QUrl& url) {
    // The fully encoded path is ASCII, and percent-decoding it gives raw bytes rather than text.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const std::string path(bytes.constData(), static_cast<size_t>(bytes.size()));
    return path.substr(0, path.find('\0'));
}

}  // namespace trend
