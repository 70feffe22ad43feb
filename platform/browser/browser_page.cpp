/*
 * Overrides the page's dialog hooks so a silent page answers them itself: alerts are dropped,
 * confirms and prompts return false, and file choosers return no files. Otherwise the base class
 * handles them. The constructor rejects every certificate error.
 */
#include "platform/browser/browser_page.h"

#include <QWebEngineCertificateError>

namespace platform {

BrowserPage::BrowserPage(QWebEngineProfile* profile, bool silent, QObject* parent)
    : QWebEnginePage(profile, parent), silent_(silent) {
  // A page whose certificate does not check out is never shown, whatever the user says.
  connect(this, &QWebEnginePage::certificateError, this,
          [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& message) {
  if (!silent_) QWebEnginePage::javaScriptAlert(origin, message);
}

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& message) {
  // The && short-circuits, so a silent page never reaches the base dialog and the script sees a
  // refusal.
  return !silent_ && QWebEnginePage::javaScriptConfirm(origin, message);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& message,
                                   const QString& default_value, QString* result) {
  // When silent, result is left untouched.
  return !silent_ && QWebEnginePage::javaScriptPrompt(origin, message, default_value, result);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                                     const QStringList& accepted_types) {
  // An empty list gives the page no files without showing a chooser.
  if (silent_) return {};
  return QWebEnginePage::chooseFiles(mode, old_files, accepted_types);
}

}  // namespace platform
