#pragma once

#include <QString>

// The device's fonts: Inter in the weights the pages use, with DejaVu Sans for the glyphs Inter
// lacks, loaded by path so that every machine draws the same. UI thread only.
namespace kelo::DeviceFonts {

// Loads them once and makes Inter the application font; false when Inter is not installed.
bool load();
// "Inter".
QString family();

} // namespace kelo::DeviceFonts
