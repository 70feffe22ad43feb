/*
 * Drives 按钮1 of the main window against a LoopbackServer that serves pages carrying imgVedioID and
 * userId values. The tests then compare 视频id地址, 商品id地址, 编辑框3 and the global video_address with
 * what lookup::build_video_address gives for the expected ids. Shown collects those four values,
 * with operator== and PrintTo so gtest can compare and print them. The fixture clears
 * video_address and opens the main window before each test, and closes every window after it.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/video_address.h"
#include "lookup/video_lookup.h"
#include "platform/ui/window_runtime.h"
#include "tests/support/loopback_server.h"
#include "tests/ui/window_test_support.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using platform::ui::edit_text;
using platform::ui::set_edit_text;
using test_support::close_all_windows;
using test_support::control_of;
using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;

std::string product_page(std::string_view video_id, std::string_view user_id) {
  return "<script>var g_config = {\"imgVedioID\":\"" + std::string(video_id) + "\",\"userId\":\"" +
         std::string(user_id) + "\",\"shopId\":\"1\"};</script>";
}

// Serves the given pages one after the other, the last one again and again.
LoopbackServer::Responder pages(std::vector<std::string> bodies) {
  // Shared by every copy of the responder and atomic because worker threads may call it at the
  // same time.
  auto served = std::make_shared<std::atomic<std::size_t>>(0);
  return [bodies = std::move(bodies), served](const Request&) {
    // With two bodies, the first, second and third requests get indices 0, 1 and 1.
    const std::size_t index = std::min((*served)++, bodies.size() - 1);
    return Reply{test_support::http_response(200, bodies[index])};
  };
}

struct Shown {
  std::string video_id, user_id, address, current;
};

Shown shown() {
  return {edit_text(main_window, "视频id地址"), edit_text(main_window, "商品id地址"),
          edit_text(main_window, "编辑框3"), video_address};
}

// The address box and the current address are both expected to hold the built address.
Shown expected(std::string_view video_id, std::string_view user_id) {
  const std::string address = lookup::build_video_address(user_id, video_id);
  return {std::string(video_id), std::string(user_id), address, address};
}

bool operator==(const Shown& a, const Shown& b) {
  return a.video_id == b.video_id && a.user_id == b.user_id && a.address == b.address &&
         a.current == b.current;
}

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{" << s.video_id << ", " << s.user_id << ", " << s.address << ", " << s.current << "}";
}

class GetVideo : public testing::Test {
 protected:
  void SetUp() override {
    video_address.clear();
    ASSERT_TRUE(platform::ui::open_window(main_window));
  }
  void TearDown() override { close_all_windows(); }

  static void click_get_video() {
    QTest::mouseClick(control_of(main_window, "按钮1"), Qt::LeftButton);
  }
};

TEST_F(GetVideo, FillsTheThreeBoxesAndTheCurrentAddressFromThePage) {
  LoopbackServer server(pages({product_page("296046547402", "2208857268871")}));
  // The "#detail" fragment lets the request-line check show that the fragment is not sent.
  set_edit_text(main_window, "编辑框1", server.url("/item.htm?id=1#detail"));
  click_get_video();
  EXPECT_EQ(shown(), expected("296046547402", "2208857268871"));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].request_line, "GET /item.htm?id=1 HTTP/1.0");
}

struct SecondPageCase {
  const char* what;
  std::string second_page;
  Shown after_second_click;
};

class GetVideoTwice : public GetVideo, public testing::WithParamInterface<SecondPageCase> {};

TEST_P(GetVideoTwice, TheSecondClickOverwritesEverything) {
  LoopbackServer server(pages({product_page("111", "222"), GetParam().second_page}));
  set_edit_text(main_window, "编辑框1", server.url("/item.htm"));
  click_get_video();
  ASSERT_EQ(shown(), expected("111", "222"));
  click_get_video();
  EXPECT_EQ(shown(), GetParam().after_second_click);
  EXPECT_EQ(server.requests().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Pages, GetVideoTwice,
                         testing::Values(SecondPageCase{"other_product", product_page("333", "444"),
                                                        expected("333", "444")},
                                         SecondPageCase{"empty_page", "", expected("", "")},
                                         SecondPageCase{"user_id_only",
                                                        "{\"userId\":\"555\",\"a\":\"b\"}",
                                                        expected("", "555")}),
                         [](const testing::TestParamInfo<SecondPageCase>& param) {
                           return std::string(param.param.what);
                         });

TEST_F(GetVideo, KeepsThePageBytesAsTheyCame) {
  // A page in UTF-8 and a byte that is no character at all, on their way through 编辑框3.
  const std::string video_id = "\xE8\xA7\x86\xFF";
  const std::string user_id = "\x81\x30\xC9\xCC";  // no character of code page 936, then 商
  LoopbackServer server(pages({product_page(video_id, user_id)}));
  set_edit_text(main_window, "编辑框1", server.url("/"));
  click_get_video();
  EXPECT_EQ(shown(), expected(video_id, user_id));
}

TEST_F(GetVideo, AHandEditOfTheAddressBoxLeavesTheCurrentAddressAlone) {
  LoopbackServer server(pages({product_page("1", "2")}));
  set_edit_text(main_window, "编辑框1", server.url("/"));
  click_get_video();
  QWidget* box = control_of(main_window, "编辑框3");
  box->setFocus();
  // Typing changes only the box; video_address keeps the value set by the click.
  QTest::keyClicks(box, "edited");
  EXPECT_NE(edit_text(main_window, "编辑框3"), video_address);
  EXPECT_EQ(video_address, lookup::build_video_address("2", "1"));
}

TEST_F(GetVideo, AnEmptyAddressSendsNoRequestAndGivesTheAddressWithoutIds) {
  // "old" shows that the box is overwritten even though no request is made.
  set_edit_text(main_window, "编辑框3", "old");
  click_get_video();
  EXPECT_EQ(shown(), expected("", ""));
}

TEST_F(GetVideo, AClickDuringAFetchRunsAfterItAsARunOfItsOwn) {
  QWidget* button = control_of(main_window, "按钮1");
  const QPoint centre = button->rect().center();
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> arrivals;
  constexpr auto answer_delay = 300ms;
  // The responder runs on a server worker thread, which is why arrivals is guarded by the mutex.
  // The events posted to the button are queued for the GUI thread and handled only when that
  // thread processes its queue after the first fetch.
  LoopbackServer server([&](const Request&) {
    std::lock_guard lock(mutex);
    arrivals.push_back(std::chrono::steady_clock::now());
    if (arrivals.size() > 1) return Reply{test_support::http_response(200, product_page("2", "2"))};
    // The user clicks again while the first page is still on its way.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(
          button, new QMouseEvent(type, QPointF(centre), QPointF(button->mapToGlobal(centre)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    return Reply{test_support::http_response(200, product_page("1", "1")), answer_delay};
  });
  set_edit_text(main_window, "编辑框1", server.url("/"));
  click_get_video();
  // click_get_video has returned with the first page shown, while the posted click is still
  // queued.
  EXPECT_EQ(shown(), expected("1", "1"));  // the second click has not run yet
  // Processing the queued press and release starts the second fetch.
  test_support::settle();
  EXPECT_EQ(shown(), expected("2", "2"));
  std::lock_guard lock(mutex);
  ASSERT_EQ(arrivals.size(), 2u);
  // The gap of at least answer_delay shows that the second request was made only after the delayed
  // first reply arrived.
  EXPECT_GE(arrivals[1] - arrivals[0], answer_delay);  // asked only once the first was answered
}

}  // namespace
}  // namespace app
