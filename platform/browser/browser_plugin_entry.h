#pragma once

#include "platform/browser/browser_box.h"

namespace platform {

// The one function the browser plugin exports: it builds a browser box, or gives
// nullptr when the engine cannot start.
using BrowserBoxFactory = BrowserBox* (*)(QWidget* parent, const BrowserBoxProperties* properties);

inline constexpr const char* kBrowserBoxFactorySymbol = "velvora_create_browser_box";

// And the one it exports for a program that is ending abruptly: removes what unfinished
// downloads have left on disk.
using LeftoverRemover = void (*)();

inline constexpr const char* kLeftoverRemoverSymbol = "velvora_remove_download_leftovers";

}  // namespace platform
