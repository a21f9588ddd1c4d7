#pragma once

#include "version/Version.h"

// The program's name as its main window and black band give it: the caption of its message boxes
// and the About box.
inline constexpr char kApplicationTitle[] = "Brelvik Command Calculator for Loxone";
// The caption of the main window.
inline constexpr char kMainWindowCaption[] =
    "Veltram Brelvik Command Calculator for Loxone communication";
// The version line in the main window's bottom right corner, below the band that names the
// program.
inline constexpr char kVersionText[] = "Version " BRELVIK_VERSION;
