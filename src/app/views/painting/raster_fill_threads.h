#pragma once

namespace kelo {

// Qt's raster engine (6.4) hands every fill of more than about a hundred spans to the global
// thread pool, in tasks of 64 spans it waits for, unless it already runs on one of the pool's
// threads. A frame of the device makes hundreds of such fills of a few microseconds each, and
// waking some of a machine's many threads for each costs more than the filling: on fifteen
// threads a whole frame took two to three times the CPU, and longer, than on one. This keeps the
// global pool to one thread, which the fills then reach cheaply. Our own long work (reading tags,
// painting ribbons ahead) runs on pools of its own, so that no fill waits behind it. Call before
// the first frame; the UI thread.
void keepRasterFillsOnOneThread();

} // namespace kelo
