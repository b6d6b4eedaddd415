#pragma once

#include <QMargins>
#include <QRegion>
#include <QSize>

class QWindow;

// How the device window meets the desktop's compositor: whether one shows the window's
// transparency, the frame the window declares around its body, and the region that takes input.
// UI thread only.
namespace kelo::WindowSurface {

// Whether a compositor shows `window`'s transparency: every Wayland session, and X11 while a
// compositing manager owns its screen's _NET_WM_CM_Sn selection.
bool composited(const QWindow& window);

// Tells the desktop that `margins` of `window` lie outside its body (they hold its shadow), so
// that it places, snaps and centres the window by the body: _GTK_FRAME_EXTENTS on X11, the
// xdg-shell window geometry on Wayland. Empty margins take the declaration back.
void declareFrame(QWindow& window, const QMargins& margins);

// Lets only `region` (window coordinates) of a composited `window` take input, so that presses on
// its shadow reach the window below; an empty region gives the whole window its input back.
void setInputRegion(QWindow& window, const QRegion& region);

// The pixels of a window that the device's body, `body` large at `offset`, covers whole: the
// window's shape without a compositor, which leaves out the partly covered pixels of the rounded
// edge (they would show black), and its input region with one.
QRegion bodyRegion(QSize body, QPoint offset = {});

} // namespace kelo::WindowSurface
