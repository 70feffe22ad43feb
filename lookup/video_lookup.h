#pragma once

#include <string_view>

#include "platform/text/text.h"

namespace lookup {

// The marketplace's video server.
inline constexpr std::string_view video_host = "cloud.video.taobao.com";

struct VideoLookup {
  platform::Text video_id;
  platform::Text user_id;
  platform::Text video_address;
};

// Cuts the two ids out of a page text, each search from its first byte.
VideoLookup cut_video_fields(std::string_view page_text);

// "http://" video_host "/play/u/" user_id "/p/1/e/6/t/1/" video_id ".mp4"
platform::Text build_video_address(std::string_view user_id, std::string_view video_id);

// Fetches the product page, cuts the ids and builds the video address.
VideoLookup look_up_video(const platform::Text& page_address);

}  // namespace lookup
