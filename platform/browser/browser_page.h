#pragma once

#include <QWebEnginePage>

namespace platform {

// The page of one browser box. Certificate errors are always refused; a silent page
// keeps the page's own dialogs (alerts, questions, file choosers) from appearing.
class BrowserPage final : public QWebEnginePage {
 public:
  BrowserPage(QWebEngineProfile* profile, bool silent, QObject* parent);

  bool silent() const { return silent_; }

 protected:
  void javaScriptAlert(const QUrl& origin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& default_value,
                        QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                          const QStringList& accepted_types) override;

 private:
  bool silent_;
};

}  // namespace platform
