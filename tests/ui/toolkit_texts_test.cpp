// The toolkit's own texts as the program shows them, with the runtime started as the
// program starts it: in Chinese, whatever the user's locale.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/one_line_edit.h"
#include "platform/ui/program.h"

namespace {

std::string text_of(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->text().toStdString();
  return {};
}

QFileDialog* save_dialog(const QString& file) {
  auto* dialog = new QFileDialog(nullptr, QStringLiteral("另存为"), file);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontUseNativeDialog);  // as on a desktop without a portal
  return dialog;
}

TEST(ToolkitTexts, TheSaveDialogIsInChinese) {
  QTemporaryDir folder;
  QFileDialog* dialog = save_dialog(folder.filePath("x.mp4"));
  dialog->show();
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(text_of(dialog->findChild<QLabel*>("lookInLabel")), "查找范围：");
  EXPECT_EQ(text_of(dialog->findChild<QLabel*>("fileNameLabel")), "文件名称(&N)：");
  EXPECT_EQ(text_of(dialog->findChild<QLabel*>("fileTypeLabel")), "文件类型：");
  EXPECT_EQ(text_of(buttons->button(QDialogButtonBox::Save)), "保存(&S)");
  EXPECT_EQ(text_of(buttons->button(QDialogButtonBox::Cancel)), "取消");
  dialog->close();
}

TEST(ToolkitTexts, TheQuestionBeforeOverwritingIsInChinese) {
  QTemporaryDir folder;
  QFile existing(folder.filePath("x.mp4"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  QFileDialog* dialog = save_dialog(existing.fileName());
  dialog->show();

  // The question comes up inside accept(); it is read and answered "No" from there.
  std::string question;
  std::vector<std::string> answers;
  QTimer answer;
  answer.callOnTimeout([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    answer.stop();
    question = box->text().toStdString();
    for (QAbstractButton* button : box->buttons()) answers.push_back(text_of(button));
    box->button(QMessageBox::No)->click();
  });
  answer.start(10);
  static_cast<QDialog*>(dialog)->accept();

  EXPECT_NE(question.find("已存在"), std::string::npos) << question;
  EXPECT_EQ(answers, (std::vector<std::string>{"是(&Y)", "否(&N)"}));
  EXPECT_TRUE(dialog->isVisible());  // "No" leaves the user choosing
  dialog->close();
}

// The one-line box finds the paste item of its menu in Chinese too.
TEST(ToolkitTexts, TheEditMenuIsInChineseAndItsPasteTakesTheFirstLine) {
  platform::ui::OneLineEdit box;
  box.show();
  QGuiApplication::clipboard()->setText(QStringLiteral("甲\n乙"));
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            box.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&box, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items.push_back(action->text().section('\t', 0, 0).toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)",
                                             "粘贴(&P)", "删除", "全选"}));
  for (QAction* action : menu->actions())
    if (action->text().startsWith(QStringLiteral("粘贴"))) action->trigger();
  menu->close();
  EXPECT_EQ(box.text(), QStringLiteral("甲"));
}

}  // namespace

// The runtime as the program starts it, on the offscreen platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LANG", "en_US.UTF-8", 1);  // a user whose own language is not Chinese
  const auto application = platform::ui::start_runtime(argc, argv);
  if (!application) return EXIT_FAILURE;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
