/*
 * Caps Qt's process-wide global thread pool at a single thread.
 */
#include "app/views/painting/raster_fill_threads.h"

#include <QThreadPool>

namespace kelo {

void keepRasterFillsOnOneThread() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

} // namespace kelo
