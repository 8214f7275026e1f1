#pragma once

#include <QString>

class QMimeData;

namespace trend {

// The first local file of a drag, empty when it carries none.
QString DraggedLocalFile(const QMimeData* data);

}  // namespace trend
