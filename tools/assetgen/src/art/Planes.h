#pragma once
#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

// The three player planes. Frames are 99 x 120 with the engine nozzles at
// (36, 8) and (63, 8) in node space, where the flame emitters sit.
constexpr int kPlaneW = 99;
constexpr int kPlaneH = 120;

/// One plane picture: bank -1 (full left) .. 1 (full right), deform 0..1
/// (the slay shape), pulse 0..1 (weapon charge glow); `scale` draws it larger
/// for the title screens.
Surface planePicture(int plane, double bank, double deform, double pulse, double scale = 1.0);
/// The plane's shapes alone, in frame units, on any cairo surface (vector
/// ones too): no outline, no nozzle glow.
void drawPlaneShape(cairo_t* cr, int plane, double bank, double deform, double pulse);
/// The two nozzles' glow, in frame units.
void drawNozzleGlow(cairo_t* cr, int plane);
/// Frame "p_<plane>_0_<n>" (n 0..60): the transformation row.
Surface planeRow0(int plane, int n);
/// Frame "p_<plane>_1_<n>" (n 1..44): the banking row.
Surface planeRow1(int plane, int n);

/// Writes "game/play0..2" (planes, glow "playLf%d.png", aura "bs_1_%d.png" and "bs_%d.png").
void buildPlanes(Output& out);

} // namespace assetgen
