/*
 * Returns the path of the first local-file URL in the drag, or empty.
 */
#include "DesktopDrop.h"

#include <QMimeData>
#include <QUrl>

#include "QtText.h"

namespace trend {

std::string DraggedLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return pathFromUrl(url);
        }
    }
    return {};
}

}  // namespace trend
