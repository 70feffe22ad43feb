/*
 * Tests a browser box against a local loopback server. The box is placed in a test window between
 * two line edits. Pages, popups, font steps, certificate and offline refusal, and keyboard focus
 * are all checked, along with the video download path: a save dialog, a progress window, and
 * cleanup on cancel, failure or program exit. SaveDialogAnswer drives the modal save dialog from a
 * timer. The fixture's helpers poll with eventually until the engine's asynchronous work shows up
 * as files, windows or released download requests. SetUp empties the download folder so that each
 * test sees only its own files.
 */
#include "platform/browser/browser_box.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "tests/browser/browser_test_support.h"
#include "tests/support/loopback_server.h"

namespace {

using browser_test::download_folder;
using browser_test::eventually;
using browser_test::file_bytes;
using browser_test::files_in;
using browser_test::shown_window;
using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;

// Extra headers that make a reply a video, which the box offers for saving rather than showing.
constexpr const char* kVideoHeaders = "Content-Type: video/mp4\r\n";

// A plain substring test on the request line, so ".mp4" matches any path containing it.
bool asks_for(const Request& request, std::string_view path) {
  return request.request_line.find(path) != std::string::npos;
}

// Headers that promise `promised` bytes, then only the first `sent` of them.
std::string truncated_video(const std::string& bytes, std::size_t sent) {
  // Content-Length is always the full size, while the body is cut at sent. For example, a 4 MiB
  // video with sent = 256 KiB promises 4194304 bytes and delivers 262144. Whether the connection
  // then closes or stays open is up to the reply's hold_open flag.
  return "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
         std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes.substr(0, sent);
}

// Answers the next save dialog from inside its own event loop, as the user would: with
// the file offered, or with another one typed in; when given a moment, not before it
// has come.
class SaveDialogAnswer {
 public:
  // The 50 ms timer also fires inside the file dialog's modal event loop, so it can answer a
  // dialog that blocks the test's own code. It keeps polling until a visible QFileDialog exists
  // and moment() agrees. Then it stops, so each instance answers one dialog at most.
  explicit SaveDialogAnswer(
      bool save, const QString& save_as = {}, std::function<bool()> moment = [] { return true; }) {
    timer_.callOnTimeout([this, save, save_as, moment] {
      auto* dialog = shown_window<QFileDialog>();
      if (dialog == nullptr || !moment()) return;
      timer_.stop();
      // Captured before selectFile, so offered() reports the name the dialog proposed, not the one
      // typed in.
      offered_ = dialog->selectedFiles().value(0);
      answered_ = true;
      if (!save_as.isEmpty()) dialog->selectFile(save_as);
      if (save)
        static_cast<QDialog*>(dialog)->accept();
      else
        dialog->reject();
    });
    timer_.start(50);
  }

  bool answered() const { return answered_; }
  QString offered() const { return offered_; }

 private:
  // Runs only while some event loop is spinning, either eventually's wait or the dialog's own
  // loop.
  QTimer timer_;
  bool answered_ = false;
  QString offered_;
};

// A browser box in a window of its own between two edit boxes, as a window runtime
// would place it.
class BrowserBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only plain and hidden files are removed; subfolders of the download folder are left alone.
    for (const QString& name : files_in(download_folder())) download_folder().remove(name);
  }

  // The order before_, box, after_ is the order that the Tab key test relies on. When
  // create_browser_box fails, the window shows only the two edits and nullptr is returned.
  platform::BrowserBox* make_box(const platform::BrowserBoxProperties& properties = {}) {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(before_);
    box_ = platform::create_browser_box(&window_, properties);
    if (box_ != nullptr) layout->addWidget(box_);
    layout->addWidget(after_);
    window_.resize(480, 360);
    window_.show();
    return box_;
  }

  // The first QWebEngineView below the box; it is null if the box holds none.
  QWebEngineView* view() const { return box_->findChild<QWebEngineView*>(); }

  // A download's progress window or a window the page opened: the one other window that
  // is neither a dialog nor a message.
  QWidget* other_window() const {
    // Every QDialog, which includes file dialogs and message boxes, is skipped, as is the test
    // window itself. The first other visible top-level window wins.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != &window_ && qobject_cast<QDialog*>(window) == nullptr)
        return window;
    return nullptr;
  }

  // Navigates and waits for the page to finish loading; true when it loaded.
  bool load(const std::string& address) {
    // The spy is created before navigate, so a load that finishes quickly is still caught.
    QSignalSpy finished(view(), &QWebEngineView::loadFinished);
    box_->navigate(QString::fromStdString(address));
    if (!eventually([&] { return !finished.isEmpty(); })) return false;
    // The first loadFinished argument is its ok flag. A timeout also gives false.
    return finished.takeFirst().at(0).toBool();
  }

  static QVariant script_result(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    // runJavaScript delivers its result asynchronously, so the test waits on done. If the wait
    // times out, an invalid QVariant is returned.
    page->runJavaScript(script, [&](const QVariant& value) {
      result = value;
      done = true;
    });
    eventually([&] { return done; });
    return result;
  }

  QVariant run_script(const QString& script) { return script_result(view()->page(), script); }

  // The download requests the browser still holds.
  qsizetype held_downloads() const {
    // A request that has been cancelled, has finished or was declined must not stay a child of the
    // profile; several tests expect zero here.
    return view()->page()->profile()->findChildren<QWebEngineDownloadRequest*>().size();
  }

  QWidget window_;
  QLineEdit* before_ = new QLineEdit(&window_);
  QLineEdit* after_ = new QLineEdit(&window_);
  platform::BrowserBox* box_ = nullptr;
};

TEST_F(BrowserBoxTest, OffersAVideoForSavingAndSavesItByteForByte) {
  // 300 KiB of pseudo-random bytes. The server returns them for any path.
  const std::string video = browser_test::video_bytes(300 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{test_support::http_response(200, video, kVideoHeaders)};
  });
  ASSERT_NE(make_box(), nullptr);
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/play/u/7/p/1/e/6/t/1/42.mp4")));

  ASSERT_TRUE(eventually([&] { return answer.answered(); }));
  // The dialog proposes the last path segment in the download folder; the earlier segments play no
  // part.
  const QString suggested = download_folder().filePath("42.mp4");
  EXPECT_EQ(answer.offered(), suggested);

  EXPECT_TRUE(eventually([&] { return files_in(download_folder()) == QStringList{"42.mp4"}; }))
      << files_in(download_folder()).join(", ").toStdString();
  // Compared as whole strings, so a single changed or missing byte fails the test.
  EXPECT_TRUE(file_bytes(suggested) == video);
  EXPECT_TRUE(eventually([] { return shown_window<QMessageBox>() == nullptr; }));
  // The dialog remembered nothing: the saved file is all there is in the home folder.
  EXPECT_EQ(browser_test::files_under(QDir::home()), QStringList{"Downloads/42.mp4"});
}

TEST_F(BrowserBoxTest, AFileThatIsAllInBeforeTheAnswerIsSavedAndLetGo) {
  // Small enough to arrive in full while the save dialog is still open.
  const std::string video = browser_test::video_bytes(16 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{test_support::http_response(200, video, kVideoHeaders)};
  });
  ASSERT_NE(make_box(), nullptr);
  // The engine fetches while the dialog is open; the user answers well after the end.
  QElapsedTimer since_request;
  SaveDialogAnswer answer(true, {}, [&] {
    // The clock starts at the first timer tick after the server has seen a request. The dialog is
    // answered once more than 1000 ms have passed since then.
    if (!since_request.isValid() && !server.requests().empty()) since_request.start();
    return since_request.isValid() && since_request.elapsed() > 1000;
  });
  box_->navigate(QString::fromStdString(server.url("/quick.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));

  EXPECT_TRUE(eventually([&] { return files_in(download_folder()) == QStringList{"quick.mp4"}; }))
      << files_in(download_folder()).join(", ").toStdString();
  EXPECT_TRUE(file_bytes(download_folder().filePath("quick.mp4")) == video);
  // The progress window must close on its own once the already complete file has been written.
  EXPECT_TRUE(eventually([&] { return other_window() == nullptr; }));
  EXPECT_TRUE(eventually([&] { return held_downloads() == 0; }));
  EXPECT_EQ(shown_window<QMessageBox>(), nullptr);
}

TEST_F(BrowserBoxTest, CancellingTheSaveDialogSavesNothing) {
  const std::string video = browser_test::video_bytes(64 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{test_support::http_response(200, video, kVideoHeaders)};
  });
  ASSERT_NE(make_box(), nullptr);
  // A declined dialog must leave no partial file from first.mp4 behind.
  SaveDialogAnswer declined(false);
  box_->navigate(QString::fromStdString(server.url("/first.mp4")));
  ASSERT_TRUE(eventually([&] { return declined.answered(); }));

  // A second file saved afterwards is the only one in the folder once it has arrived.
  SaveDialogAnswer accepted(true);
  box_->navigate(QString::fromStdString(server.url("/second.mp4")));
  ASSERT_TRUE(eventually([&] { return accepted.answered(); }));
  // The folder must hold exactly second.mp4 and nothing from the declined first request.
  EXPECT_TRUE(eventually([&] { return files_in(download_folder()) == QStringList{"second.mp4"}; }))
      << files_in(download_folder()).join(", ").toStdString();
  // Neither the declined request nor the finished one is kept.
  EXPECT_TRUE(eventually([&] { return held_downloads() == 0; }));
}

TEST_F(BrowserBoxTest, CancellingDuringTheTransferLeavesNoFile) {
  // 4 MiB promised but only 256 KiB sent, with the connection held open. This keeps the transfer
  // in progress until it is cancelled.
  const std::string video = browser_test::video_bytes(4 * 1024 * 1024);
  // The server sends a part of the file and then stalls, so the transfer is in progress.
  LoopbackServer server([&](const Request&) {
    return Reply{truncated_video(video, 256 * 1024), {}, /*hold_open=*/true};
  });
  ASSERT_NE(make_box(), nullptr);
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/slow.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));

  // The progress window is up and the transfer has begun writing.
  ASSERT_TRUE(eventually(
      [&] { return other_window() != nullptr && !files_in(download_folder()).isEmpty(); }));
  // The bytes so far and in all, as a Chinese program writes sizes.
  EXPECT_TRUE(eventually([&] {
    QWidget* progress = other_window();
    for (const QLabel* label : progress ? progress->findChildren<QLabel*>() : QList<QLabel*>())
      if (label->text() == QStringLiteral("256.00 kB / 4.00 MB")) return true;
    return false;
  }));
  // The first push button in the progress window is taken to be its cancel button.
  auto* cancel = other_window()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  // Files exist in the folder, yet none under the final name, so the partial data is kept under
  // another name until it completes.
  EXPECT_FALSE(download_folder().exists("slow.mp4"));
  QTest::mouseClick(cancel, Qt::LeftButton);

  EXPECT_TRUE(eventually([&] { return files_in(download_folder()).isEmpty(); }))
      << files_in(download_folder()).join(", ").toStdString();
  // Cancelling must close the progress window and must not show any error message.
  EXPECT_TRUE(eventually([&] { return other_window() == nullptr; }));
  EXPECT_EQ(shown_window<QMessageBox>(), nullptr);
}

// Ways of closing the progress window other than its button.
struct ClosingCase {
  // Used both by PrintTo and to name each instantiated test.
  const char* name;
  void (*close)(QWidget* window);
};

void PrintTo(const ClosingCase& closing, std::ostream* out) { *out << closing.name; }

class ProgressWindowClosingTest : public BrowserBoxTest,
                                  public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ProgressWindowClosingTest, ClosingTheProgressWindowCancelsTheDownload) {
  const std::string video = browser_test::video_bytes(4 * 1024 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{truncated_video(video, 256 * 1024), {}, /*hold_open=*/true};
  });
  ASSERT_NE(make_box(), nullptr);
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/closed.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));
  ASSERT_TRUE(eventually(
      [&] { return other_window() != nullptr && !files_in(download_folder()).isEmpty(); }));

  QWidget* progress = other_window();
  // It opened in the middle of the screen, as the program's own windows do.
  const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
  // The frame centre must lie within 24 pixels, measured as the Manhattan distance, of the primary
  // screen's centre.
  EXPECT_LE((progress->frameGeometry().center() - middle).manhattanLength(), 24)
      << progress->frameGeometry().x() << "," << progress->frameGeometry().y();
  // Runs this instance's way of closing the window. Each way must cancel the transfer just as the
  // button does.
  GetParam().close(progress);

  EXPECT_TRUE(eventually([&] { return other_window() == nullptr; }));
  EXPECT_TRUE(eventually([&] { return files_in(download_folder()).isEmpty(); }))
      << files_in(download_folder()).join(", ").toStdString();
  EXPECT_TRUE(eventually([&] { return held_downloads() == 0; }));
  EXPECT_EQ(shown_window<QMessageBox>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressWindowClosingTest,
                         ::testing::Values(ClosingCase{"close_box",
                                                       [](QWidget* window) { window->close(); }},
                                           ClosingCase{"esc",
                                                       [](QWidget* window) {
                                                         // Activated first so that the key goes to the
                                                         // progress window rather than the test window.
                                                         window->activateWindow();
                                                         QTest::keyClick(window, Qt::Key_Escape);
                                                       }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BrowserBoxTest, AProgramThatFailsRemovesWhatUnfinishedDownloadsLeft) {
  const std::string video = browser_test::video_bytes(4 * 1024 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{truncated_video(video, 256 * 1024), {}, /*hold_open=*/true};
  });
  ASSERT_NE(make_box(), nullptr);
  // The engine's temporary files go into a folder of the program's own.
  const QDir scratch(qEnvironmentVariable("TMPDIR"));
  // The engine's temporary folder comes from TMPDIR, whose last component must carry the prefix
  // checked here.
  EXPECT_TRUE(scratch.dirName().startsWith("velvora-")) << scratch.path().toStdString();
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/unfinished.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));
  // The partial file keeps the ".download" suffix until the transfer ends.
  ASSERT_TRUE(eventually([&] { return download_folder().exists("unfinished.mp4.download"); }));

  // What the program's fatal error handler does before it exits.
  platform::remove_browser_leftovers();
  EXPECT_TRUE(files_in(download_folder()).isEmpty())
      << files_in(download_folder()).join(", ").toStdString();
  // The whole scratch folder is removed, not just its contents.
  EXPECT_FALSE(scratch.exists());
}

TEST_F(BrowserBoxTest, AFailedTransferSaysSoAndLeavesNoFile) {
  const std::string video = browser_test::video_bytes(1024 * 1024);
  // The server closes the connection after a part of the promised bytes.
  LoopbackServer server([&](const Request&) { return Reply{truncated_video(video, 64 * 1024)}; });
  ASSERT_NE(make_box(), nullptr);
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/broken.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));

  QMessageBox* message = nullptr;
  ASSERT_TRUE(eventually([&] { return (message = shown_window<QMessageBox>()) != nullptr; }));
  // The failure message must name the file.
  EXPECT_TRUE(message->text().contains("broken.mp4")) << message->text().toStdString();
  EXPECT_TRUE(eventually([&] { return other_window() == nullptr; }));
  EXPECT_TRUE(eventually([&] { return files_in(download_folder()).isEmpty(); }))
      << files_in(download_folder()).join(", ").toStdString();
  // Closing the message here keeps it from showing up as a visible QMessageBox in later tests.
  message->accept();
}

// The engine's own reason for the failure, in Chinese like the rest of the message.
TEST_F(BrowserBoxTest, AFileThatCannotBeWrittenSaysWhyInChinese) {
  const std::string video = browser_test::video_bytes(64 * 1024);
  LoopbackServer server([&](const Request&) {
    return Reply{test_support::http_response(200, video, kVideoHeaders)};
  });
  ASSERT_NE(make_box(), nullptr);
  // Not even root may create a file there.
  SaveDialogAnswer answer(true, QStringLiteral("/proc/velvora.mp4"));
  box_->navigate(QString::fromStdString(server.url("/x.mp4")));
  ASSERT_TRUE(eventually([&] { return answer.answered(); }));

  QMessageBox* message = nullptr;
  ASSERT_TRUE(eventually([&] { return (message = shown_window<QMessageBox>()) != nullptr; }));
  const QString text = message->text();
  // The reason is everything after the first full-width colon. If the text has no such colon, the
  // result is empty and the next check fails.
  const QString reason = text.section(QStringLiteral("："), 1);
  // The name is whatever the dialog made of the path typed in; the reason is what counts.
  EXPECT_TRUE(text.startsWith(QStringLiteral("无法下载 "))) << text.toStdString();
  EXPECT_FALSE(reason.isEmpty());
  // Any Latin letter in the reason counts as untranslated engine text.
  EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
      << reason.toStdString();
  message->accept();
}

TEST_F(BrowserBoxTest, ShowsAnHtmlPageAsAPage) {
  LoopbackServer server([](const Request&) {
    // The reply carries no video headers, so it is shown as a page and no save dialog appears.
    return Reply{test_support::http_response(200, "<title>Item</title><p>a page</p>")};
  });
  ASSERT_NE(make_box(), nullptr);
  ASSERT_TRUE(load(server.url("/item.htm")));
  EXPECT_EQ(view()->title(), "Item");
  EXPECT_EQ(shown_window<QFileDialog>(), nullptr);
}

TEST_F(BrowserBoxTest, APageThatOpensAWindowGetsOne) {
  LoopbackServer server([](const Request& request) {
    if (asks_for(request, "/opener.htm"))
      return Reply{test_support::http_response(200, "<script>window.open('/new.htm')</script>")};
    return Reply{test_support::http_response(200, "<title>new</title>")};
  });
  ASSERT_NE(make_box(), nullptr);
  ASSERT_TRUE(load(server.url("/opener.htm")));

  const auto new_window = [&]() -> QWidget* {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != &window_ && window != box_->window()) return window;
    return nullptr;
  };
  ASSERT_TRUE(eventually([&] { return new_window() != nullptr; }));
  auto* view_of_new = new_window()->findChild<QWebEngineView*>();
  ASSERT_NE(view_of_new, nullptr);
  // The new window has its own view, which loads the opened page itself.
  EXPECT_TRUE(eventually([&] { return view_of_new->title() == "new"; }));
  new_window()->close();
  EXPECT_TRUE(eventually([&] { return new_window() == nullptr; }));
}

TEST_F(BrowserBoxTest, AWindowThePageOpensTakesTheSizeItAsksForAndClosesWhenThePageSaysSo) {
  LoopbackServer server([](const Request& request) {
    if (asks_for(request, "/opener.htm"))
      return Reply{test_support::http_response(
          200, "<script>popup = window.open('/sized.htm', '', 'width=400,height=300')</script>")};
    return Reply{test_support::http_response(200, "<title>sized</title>")};
  });
  ASSERT_NE(make_box(), nullptr);
  ASSERT_TRUE(load(server.url("/opener.htm")));

  QWidget* popup = nullptr;
  ASSERT_TRUE(eventually([&] { return (popup = other_window()) != nullptr; }));
  // Goes null only once the popup widget is deleted, so the final check shows the window is
  // destroyed rather than just hidden.
  QPointer<QWidget> watched(popup);
  auto* page = popup->findChild<QWebEngineView*>()->page();
  ASSERT_TRUE(eventually([&] { return page->title() == "sized"; }));
  EXPECT_EQ(script_result(page, "innerWidth + 'x' + innerHeight").toString(), "400x300");

  // Later the page asks for another outer size, then closes the window it opened.
  run_script("popup.resizeTo(520, 340)");
  EXPECT_TRUE(eventually([&] { return popup->frameGeometry().size() == QSize(520, 340); }))
      << popup->frameGeometry().width() << "x" << popup->frameGeometry().height();
  run_script("popup.close()");
  EXPECT_TRUE(eventually([&] { return watched == nullptr; }));
}

TEST_F(BrowserBoxTest, AnEmptyAddressGoesNowhere) {
  LoopbackServer server([](const Request&) {
    return Reply{test_support::http_response(200, "<title>Later</title>")};
  });
  ASSERT_NE(make_box(), nullptr);
  // An empty address must send no request. The single request seen afterwards proves it.
  box_->navigate(QString());
  // The next real navigation is the first thing the box loads.
  ASSERT_TRUE(load(server.url("/later.htm")));
  EXPECT_EQ(view()->title(), "Later");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(asks_for(server.requests()[0], "/later.htm"));
}

TEST_F(BrowserBoxTest, RefusesAPageWithASelfSignedCertificate) {
  // A TLS server with a self-signed certificate: the connection is made but the box refuses it.
  LoopbackServer server(
      [](const Request&) { return Reply{test_support::http_response(200, "<title>Bad</title>")}; },
      test_support::Transport::tls);
  ASSERT_NE(make_box(), nullptr);
  EXPECT_FALSE(load(server.url("/secret.htm")));
  // The handshake happened, yet no HTTP request followed, so the refusal came before any page data
  // was asked for.
  EXPECT_GE(server.connection_count(), 1u);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_NE(view()->title(), "Bad");
}

TEST_F(BrowserBoxTest, OfflineTheBoxReachesNoServer) {
  LoopbackServer server([](const Request&) {
    return Reply{test_support::http_response(200, "<title>Online</title>")};
  });
  // With offline set, loading fails before any request reaches the local server.
  ASSERT_NE(make_box({.offline = true}), nullptr);
  EXPECT_FALSE(load(server.url("/item.htm")));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(BrowserBoxTest, SilentPagesGetNoDialogs) {
  LoopbackServer server([](const Request&) {
    return Reply{test_support::http_response(
        200, "<script>document.title = 'answer ' + confirm('sure?');</script>")};
  });
  ASSERT_NE(make_box({.silent = true}), nullptr);
  ASSERT_TRUE(load(server.url("/ask.htm")));
  // In a silent box, confirm returns false without showing a dialog.
  EXPECT_EQ(view()->title(), "answer false");
  EXPECT_EQ(shown_window<QMessageBox>(), nullptr);
}

TEST_F(BrowserBoxTest, SilentBoxesSaveNothingForTheyCannotAsk) {
  const std::string video = browser_test::video_bytes(64 * 1024);
  LoopbackServer server([&](const Request& request) {
    if (asks_for(request, ".mp4"))
      return Reply{test_support::http_response(200, video, kVideoHeaders)};
    return Reply{test_support::http_response(200, "<title>After</title>")};
  });
  ASSERT_NE(make_box({.silent = true}), nullptr);
  SaveDialogAnswer answer(true);
  box_->navigate(QString::fromStdString(server.url("/quiet.mp4")));
  // The wait is for at least two requests to reach the server before the next navigation.
  ASSERT_TRUE(eventually([&] { return server.requests().size() >= 2; }));
  // A page loaded afterwards shows that the file's turn is over.
  ASSERT_TRUE(load(server.url("/after.htm")));
  EXPECT_FALSE(answer.answered());
  EXPECT_TRUE(files_in(download_folder()).isEmpty());
}

struct FontCase {
  const char* name;
  // The step passed as the box's font_size property.
  int font_size;
  // The computed font size of the page body expected for that step, as CSS reports it.
  const char* body_font;
};

void PrintTo(const FontCase& font_case, std::ostream* out) { *out << font_case.name; }

class BrowserBoxFontTest : public BrowserBoxTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(BrowserBoxFontTest, TextSizeFollowsTheStep) {
  LoopbackServer server(
      [](const Request&) { return Reply{test_support::http_response(200, "<body>text</body>")}; });
  ASSERT_NE(make_box({.font_size = GetParam().font_size}), nullptr);
  ASSERT_TRUE(load(server.url("/text.htm")));
  // getComputedStyle returns the size as a string with a px unit, so it is compared as text.
  EXPECT_EQ(run_script("getComputedStyle(document.body).fontSize").toString(),
            GetParam().body_font);
}

// Steps 0, 2 and 4 give 12, 16 and 24 px. Steps outside 0 to 4 are clamped, so -3 gives the
// smallest size and 9 the largest.
INSTANTIATE_TEST_SUITE_P(Steps, BrowserBoxFontTest,
                         ::testing::Values(FontCase{"smallest", 0, "12px"},
                                           FontCase{"normal", 2, "16px"},
                                           FontCase{"largest", 4, "24px"},
                                           FontCase{"below_range", -3, "12px"},
                                           FontCase{"above_range", 9, "24px"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Records every plain key press that reaches the application, whoever it is for.
class KeyRecorder : public QObject {
 public:
  // Returns false so that every event still reaches its target; the recorder only watches.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(event)->key());
    return false;
  }
  std::vector<int> keys;
};

TEST_F(BrowserBoxTest, TabAndShiftTabLeaveTheBrowserAndEscNeverReachesThePage) {
  LoopbackServer server([](const Request&) {
    return Reply{test_support::http_response(
        200,
        "<input id=i autofocus><script>document.title = '';"
        "addEventListener('keydown', e => document.title += e.key + ',');</script>")};
  });
  ASSERT_NE(make_box(), nullptr);
  // Puts the box between the two edits in the tab chain, matching their order in the layout.
  QWidget::setTabOrder(before_, box_);
  QWidget::setTabOrder(box_, after_);
  ASSERT_TRUE(load(server.url("/keys.htm")));
  window_.activateWindow();
  // Key clicks go to the focus widget, so the window must be active before any focus checks.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

  const auto focus_in_box = [&] { return box_->isAncestorOf(QApplication::focusWidget()); };
  box_->setFocus();
  ASSERT_TRUE(eventually(focus_in_box));
  // Keys sent before the renderer has taken the focus would be lost on a busy machine.
  ASSERT_TRUE(eventually([&] { return run_script("document.hasFocus()").toBool(); }));
  KeyRecorder recorder;
  qApp->installEventFilter(&recorder);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // Exactly one Esc key press passes the application filters. The page's title stays free of it,
  // as the check below shows.
  EXPECT_EQ(recorder.keys, std::vector<int>{Qt::Key_Escape});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
  // Removed before Tab, so only the Esc and A presses are recorded.
  qApp->removeEventFilter(&recorder);
  ASSERT_TRUE(eventually([&] { return view()->title().contains("a,"); }));
  // The page saw A and nothing else, so Esc never reached it.
  EXPECT_EQ(view()->title(), "a,");

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // Tab leaves the box for the next widget in the chain instead of being handled by the page.
  EXPECT_EQ(QApplication::focusWidget(), after_);
  box_->setFocus();
  ASSERT_TRUE(eventually(focus_in_box));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), before_);
  // Tab from before_ moves the focus back into the box. The page still records no Tab key.
  QTest::keyClick(before_, Qt::Key_Tab);
  EXPECT_TRUE(focus_in_box());
  EXPECT_FALSE(view()->title().contains("Tab"));
}

// The engine ends the whole process when it misses a file it needs; the browser
// looks first, so the program goes on without a box and gets one once they are back.
TEST(BrowserEngineTest, NoBoxWithoutTheEnginesFilesAndABoxOnceTheyAreBack) {
  QTemporaryDir empty_folder;
  QTemporaryFile not_runnable;
  ASSERT_TRUE(not_runnable.open());
  // Each case breaks one engine requirement: a helper executable that is missing, a helper file
  // that cannot run, or a resource folder that is empty.
  const std::vector<std::pair<const char*, QString>> cases{
      {"QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess"},
      {"QTWEBENGINEPROCESS_PATH", not_runnable.fileName()},
      {"QTWEBENGINE_RESOURCES_PATH", empty_folder.path()},
  };
  QWidget parent;
  for (const auto& [variable, value] : cases) {
    // Each variable is unset again after its case, so the cases never stack and the final call
    // runs with the defaults.
    qputenv(variable, value.toLocal8Bit());
    EXPECT_EQ(platform::create_browser_box(&parent, {}), nullptr)
        << variable << "=" << value.toStdString();
    qunsetenv(variable);
  }
  // With every variable cleared, a box can be created again in the same process.
  EXPECT_NE(platform::create_browser_box(&parent, {}), nullptr);
}

TEST(BrowserPluginTest, NoBoxWithoutAWorkingPlugin) {
  QTemporaryFile not_a_library;
  ASSERT_TRUE(not_a_library.open());
  not_a_library.write("not a shared object");
  not_a_library.close();
  // The plugin path points at a missing file, then at a file that is not a shared library; both
  // must give no box.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"missing file", "/nonexistent/libvelvora_browser.so"},
      {"not a library", not_a_library.fileName().toStdString()},
  };
  QWidget parent;
  for (const auto& [what, path] : cases) {
    platform::set_browser_plugin_path(path);
    EXPECT_EQ(platform::create_browser_box(&parent, {}), nullptr) << what;
  }
  // Pointed back at the real plugin, the next attempt succeeds.
  platform::set_browser_plugin_path("");
  EXPECT_NE(platform::create_browser_box(&parent, {}), nullptr);
}

}  // namespace
