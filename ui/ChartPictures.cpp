/*
 * Turns the chart into pictures for the clipboard and for files. ChartAndValuesPicture renders a
 * region of the window that starts at the chart and also takes the value panel.
 * CopyPictureToClipboard hands a pixmap to the clipboard and checks that it came back whole.
 * WriteChartPicture picks PNG, PDF or SVG from the path, builds all the bytes in memory, and only
 * then writes them through a temporary file, so a failed render throws before any file is touched.
 */
#include "ChartPictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "ChartPictureFile.h"
#include "ChartVectorPicture.h"
#include "MessageText.h"
#include "TrendErrors.h"

namespace trend {

QPixmap ChartAndValuesPicture(QWidget& window, const QWidget& chart, const QWidget& valuePanel) {
    const QRect chartArea(chart.mapTo(&window, QPoint()), chart.size());
    // The region is as wide as chart and panel together, starting at the chart's corner, so it
    // holds the panel only where the panel sits directly right of the chart.
    const QSize size(chart.width() + valuePanel.width() + 2, chart.height() + 2);
    QPixmap picture(size);
    // Filling first gives any pixel the render leaves untouched the window's background colour.
    picture.fill(window.palette().window().color());
    window.render(&picture, QPoint(), QRegion(QRect(chartArea.topLeft(), size)));
    return picture;
}

void CopyPictureToClipboard(QWidget* owner, const QPixmap& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!picture.isNull() && clipboard != nullptr) {
        clipboard->setPixmap(picture);
        // Reading the pixmap back confirms the clipboard took it; a null picture, a missing
        // clipboard or a size mismatch all fall through to the message.
        if (clipboard->pixmap().size() == picture.size()) {
            return;
        }
    }
    QMessageBox::information(owner, QString(),
                             QStringLiteral("Failed to copy image to clipboard!"));
}

void WriteChartPicture(const std::string& path, const std::function<QPixmap()>& picture,
                       TrendChart& chart) {
    // An unknown extension throws before anything is rendered.
    const std::optional<PictureKind> kind = PictureKindOf(path);
    if (!kind) {
        throw WriteError(UnknownPictureKindText(path));
    }
    QByteArray bytes;
    if (*kind == PictureKind::Png) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // picture() is called only for PNG, so the PDF and SVG paths never build the bitmap.
        if (!picture().save(&buffer, "PNG")) {
            throw WriteError(ShownText(path) + ": the picture could not be made");
        }
    } else {
        bytes = ChartVectorPicture(
            chart, *kind == PictureKind::Pdf ? VectorFormat::Pdf : VectorFormat::Svg);
    }
    // A short fwrite count throws with the errno text.
    WriteThroughTemporaryFile(path, [&](std::FILE* out) {
        if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out) !=
            static_cast<size_t>(bytes.size())) {
            throw WriteError(std::strerror(errno));
        }
    });
}

}  // namespace trend
