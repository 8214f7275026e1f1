/*
 * Draws the chart's plot and three of its overlay labels into an in-memory PDF or SVG of the
 * plot's pixel size. The format picks the paint device, and both devices write into the same
 * QBuffer. One QCPPainter then draws the plot with toPainter, and each label renders itself at its
 * own position on top. The device is destroyed before the bytes are returned.
 */
#include "ChartVectorPicture.h"

#include <QBuffer>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <memory>
#include <string>

#include "TrendChart.h"
#include "TrendErrors.h"

namespace trend {

QByteArray ChartVectorPicture(TrendChart& chart, VectorFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TrendPlot* plot = chart.plot();
    const int width = plot->width();
    const int height = plot->height();
    const int dpi = plot->logicalDpiX();
    // Held through the base type, so one painter path serves both formats.
    std::unique_ptr<QPaintDevice> device;
    if (format == VectorFormat::Pdf) {
        auto pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setCreator(QStringLiteral("TrendViewer"));
        pdf->setResolution(dpi);
        // Pixels become points at the screen's resolution, e.g. an 800 x 600 plot at 96 dpi gives
        // a 600 x 450 point page, which at the set resolution holds exactly the plot's pixels.
        const QSizeF points(width * 72.0 / dpi, height * 72.0 / dpi);
        pdf->setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
        device = std::move(pdf);
    } else {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&buffer);
        svg->setSize(QSize(width, height));
        svg->setViewBox(QRect(0, 0, width, height));
        svg->setResolution(dpi);
        svg->setTitle(QStringLiteral("TrendViewer chart"));
        device = std::move(svg);
    }
    {
        // The plot is drawn as vectors; the labels over it are widgets of their own and follow.
        QCPPainter painter(device.get());
        if (!painter.isActive()) {
            throw WriteError("cannot draw the chart as " +
                             std::string(format == VectorFormat::Pdf ? "a PDF page" : "SVG") +
                             " of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels");
        }
        plot->toPainter(&painter, width, height);
        // The labels are drawn after the plot so that they lie over it, as on screen.
        for (QLabel* label : {chart.Label4(), chart.Label2(), chart.Label3()}) {
            label->render(&painter, label->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
    // The painter's scope has already closed, and the device, which writes into buffer, is
    // destroyed while buffer still exists.
    device.reset();
    return bytes;
}

}  // namespace trend
