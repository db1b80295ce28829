/// @brief The pictures compiled into the program: icon, backgrounds and the
/// STOP face, drawn at build time by image_maker.
#pragma once

namespace vantorin {

/// Registers the six pictures for LoadPixmap("incbin::" + name): "icona.png",
/// "sfondoz1.png", "sfondoz1v.png", "sfondoz9.png", "sfondoz7.png" and
/// "_stop.png".
void RegisterImages();

}  // namespace vantorin
