#include "app/video_address.h"

namespace app {

platform::Text video_address;

}  // namespace app
