#include "lookup/video_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"

namespace {

using lookup::build_video_address;
using lookup::cut_video_fields;
using lookup::look_up_video;
using test_support::http_response;
using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;

constexpr std::string_view empty_ids_address =
    "http://cloud.video.taobao.com/play/u//p/1/e/6/t/1/.mp4";

TEST(BuildVideoAddress, JoinsTheFivePiecesWithNothingBetween) {
  EXPECT_EQ(build_video_address("2200001", "30500009"),
            "http://cloud.video.taobao.com/play/u/2200001/p/1/e/6/t/1/30500009.mp4");
  EXPECT_EQ(build_video_address("", ""), empty_ids_address);
  EXPECT_EQ(build_video_address("a/b c", "\xD6\xD0\xCE\xC4"),
            "http://cloud.video.taobao.com/play/u/a/b c/p/1/e/6/t/1/\xD6\xD0\xCE\xC4.mp4");
}

TEST(CutVideoFields, CutsEachIdBetweenItsMarkers) {
  struct Case {
    const char* name;
    std::string page;
    std::string video_id;
    std::string user_id;
  };
  const Case cases[] = {
      {"both followed by another member",
       R"({"imgVedioID":"30500009","userId":"2200001","title":"x"})", "30500009", "2200001"},
      {"fields in the other order", R"({"userId":"2200001","imgVedioID":"30500009","a":"b"})",
       "30500009", "2200001"},
      {"the first of two counts", R"("userId":"first","userId":"second","imgVedioID":"v","a":"")",
       "v", "first"},
      {"last member runs on to the next after marker",
       R"({"imgVedioID":"305"},{"userId":"22","a":"b"})", R"(305"},{"userId":"22)", "22"},
      {"no after marker behind the field", R"({"userId":"22","imgVedioID":"305"})", "", "22"},
      {"blank after the colon", R"({"imgVedioID": "305","userId": "22","a":"b"})", "", ""},
      {"value not quoted", R"({"imgVedioID":305,"userId":22,"a":"b"})", "", ""},
      {"present but empty", R"({"imgVedioID":"","userId":"","a":"b"})", "", ""},
      {"capital first letter does not match", R"({"UserId":"22","a":"b"})", "", ""},
      {"a longer name ending in the same letters does",
       R"({"sellerUserId":"1","shopuserId":"22","a":"b"})", "", "22"},
      {"slash, blank and double-byte characters unchanged",
       "{\"imgVedioID\":\"a/b c\xD6\xD0\xCE\xC4\",\"userId\":\"\xC9\xCC \xBC\xD2\",\"a\":\"b\"}",
       "a/b c\xD6\xD0\xCE\xC4", "\xC9\xCC \xBC\xD2"},
      // The lone lead byte pairs with the closing quote, which hides the after marker there.
      {"id ending in a lone lead byte runs on",
       "{\"imgVedioID\":\"305\xE4\",\"userId\":\"22\",\"a\":\"b\"}", "305\xE4\",\"userId\":\"22",
       "22"},
      {"empty page", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lookup::VideoLookup found = cut_video_fields(c.page);
    EXPECT_EQ(found.video_id, c.video_id);
    EXPECT_EQ(found.user_id, c.user_id);
    EXPECT_EQ(found.video_address, build_video_address(c.user_id, c.video_id));
  }
}

TEST(LookUpVideo, FetchesThePageAndCutsTheIds) {
  const std::string page =
      R"(<script>var g_config = {"imgVedioID":"30500009","userId":"2200001","sellerId":"7"};</script>)";
  struct Case {
    const char* name;
    std::string response;
    std::string path;
    std::string video_id;
    std::string user_id;
  };
  const Case cases[] = {
      {"page with both fields", http_response(200, page), "/item.htm?id=1", "30500009", "2200001"},
      {"fragment not sent", http_response(200, page), "/item.htm?id=1#detail", "30500009",
       "2200001"},
      {"error page with the fields", http_response(404, page), "/item.htm?id=1", "30500009",
       "2200001"},
      {"zero byte in front of the fields", http_response(200, std::string("<html>\0", 7) + page),
       "/item.htm?id=1", "", ""},
      {"read breaks between the fields",
       "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" +
           std::string(R"({"userId":"2200001","imgVedioID":"3050)"),
       "/item.htm?id=1", "", "2200001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const Request&) { return Reply{c.response}; });
    const lookup::VideoLookup found = look_up_video(server.url(c.path));
    EXPECT_EQ(found.video_id, c.video_id);
    EXPECT_EQ(found.user_id, c.user_id);
    EXPECT_EQ(found.video_address, build_video_address(c.user_id, c.video_id));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].request_line, "GET /item.htm?id=1 HTTP/1.0");
  }
}

TEST(LookUpVideo, AnAddressItCannotFetchGivesEmptyIds) {
  for (const char* address : {"", "item.taobao.com/item.htm?id=1", "ftp://127.0.0.1/x"}) {
    SCOPED_TRACE(address);
    const lookup::VideoLookup found = look_up_video(address);
    EXPECT_EQ(found.video_id, "");
    EXPECT_EQ(found.user_id, "");
    EXPECT_EQ(found.video_address, empty_ids_address);
  }
}

}  // namespace
