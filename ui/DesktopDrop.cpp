#include "DesktopDrop.h"

#include <QMimeData>
#include <QUrl>

namespace trend {

QString DraggedLocalFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

}  // namespace trend
