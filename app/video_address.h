#pragma once

#include "platform/text/text.h"

namespace app {

// The current video address: written only by the get-video action, read only when the
// download window is created. Empty at start.
extern platform::Text video_address;

}  // namespace app
