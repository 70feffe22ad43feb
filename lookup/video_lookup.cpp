/*
 * Cuts a video id and a user id out of a product page's text and joins them into a video address.
 * look_up_video fetches the page and converts its bytes to text. cut_video_fields does the cutting
 * and calls build_video_address.
 */
#include "lookup/video_lookup.h"

#include "lookup/text_between.h"
#include "platform/http/http_client.h"
#include "platform/text/text_ops.h"

namespace lookup {
namespace {

struct PageField {
  std::string_view before_marker;
  std::string_view after_marker;
};

// Both fields end at the same quote-comma-quote marker, so each value stops where the next quoted
// member begins.
constexpr PageField video_id_field{"imgVedioID\":\"", "\",\""};
constexpr PageField user_id_field{"userId\":\"", "\",\""};

constexpr std::string_view address_head = "/play/u/";
constexpr std::string_view address_middle = "/p/1/e/6/t/1/";
constexpr std::string_view address_tail = ".mp4";

platform::Text cut(std::string_view page_text, const PageField& field) {
  // Only the first occurrence counts, searched from byte 0; a missing field gives empty text.
  return text_between(page_text, field.before_marker, field.after_marker, 0, false);
}

}  // namespace

VideoLookup cut_video_fields(std::string_view page_text) {
  VideoLookup found;
  found.video_id = cut(page_text, video_id_field);
  found.user_id = cut(page_text, user_id_field);
  found.video_address = build_video_address(found.user_id, found.video_id);
  return found;
}

platform::Text build_video_address(std::string_view user_id, std::string_view video_id) {
  platform::Text address = "http://";
  address.append(video_host)
      .append(address_head)
      .append(user_id)
      .append(address_middle)
      .append(video_id)
      .append(address_tail);
  return address;
}

VideoLookup look_up_video(const platform::Text& page_address) {
  const platform::ByteSet page = platform::http_read(page_address);
  return cut_video_fields(platform::bytes_to_text(page));
}

}  // namespace lookup
