// Windows made the way the program makes them at start, from settings files of
// the test's own, with every message box and every address the window hands to
// the desktop recorded (nothing is opened for real).
#pragma once

#include "ui/main_form.h"
#include "ui/preview_part.h"
#include "main_form_access.h"
#include "ui_wait.h"
#include "window_controls.h"
#include "ui/job_thread.h"
#include "ui/toolkit/message_box.h"

#include "temp_folder.h"

#include "tarnwell/build_info.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell::ui {

// A settings file as an installer writes it.
inline QByteArray SettingsText(const QByteArray& version, const QByteArray& website, bool checkOnline = true) {
  QByteArray text = "[General]\n";
  if (!version.isNull()) {
    text += "Version=" + version + "\n";
  }
  if (!website.isNull()) {
    text += "Website=" + website + "\n";
  }
  text += checkOnline ? "CheckOnline=true\n" : "CheckOnline=false\n";
  return text;
}

inline QByteArray MakerWebsite() { return QByteArray("http://") + MakerWebHost + "/tarnwell.html"; }

// The system configuration folders ($XDG_CONFIG_DIRS) are the test's own while it
// lives. (The test program lies outside the build's bin folder, so no settings
// file beside it comes first.)
class TSettingsFolders {
 public:
  TSettingsFolders() : saved_(qgetenv("XDG_CONFIG_DIRS")), hadValue_(qEnvironmentVariableIsSet("XDG_CONFIG_DIRS")) {
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(First().string() + ":" + Second().string()));
  }
  ~TSettingsFolders() {
    if (hadValue_) {
      qputenv("XDG_CONFIG_DIRS", saved_);
    } else {
      qunsetenv("XDG_CONFIG_DIRS");
    }
  }
  TSettingsFolders(const TSettingsFolders&) = delete;
  TSettingsFolders& operator=(const TSettingsFolders&) = delete;

  // Writes Velmora/Tarnwell.conf into the first folder (or the second).
  void Write(const QByteArray& content, bool second = false) const {
    const std::filesystem::path folder = (second ? Second() : First()) / "Velmora";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Tarnwell.conf", std::ios::binary) << content.toStdString();
  }
  // What the file in the first folder (or the second) holds; empty when there is none.
  QByteArray Content(bool second = false) const {
    std::ifstream in((second ? Second() : First()) / "Velmora" / "Tarnwell.conf", std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // Removes every settings file.
  void Remove() const {
    std::filesystem::remove_all(First());
    std::filesystem::remove_all(Second());
  }

 private:
  std::filesystem::path First() const { return folders_.Path() / "first"; }
  std::filesystem::path Second() const { return folders_.Path() / "second"; }

  test_support::TTempFolder folders_;
  QByteArray saved_;
  bool hadValue_;
};

class StartupTest : public ::testing::Test, public test_support::TWindowControls {
 protected:
  void SetUp() override {
    Settings.Write(SettingsText("1.0", MakerWebsite()));
    SetMessageResponder([this](const TMessageRequest& request) {
      Messages.push_back(request);
      return Answer;
    });
  }

  void TearDown() override {
    DestroyForm();
    SetMessageResponder({});
  }

  // Makes the window as the program does, its requests going to `server` if given,
  // remembering in `rememberIn` if given.
  void MakeForm(std::optional<TOnlineServer> server = std::nullopt, const QString& rememberIn = QString()) {
    Form = std::make_unique<TMainForm>(nullptr, std::move(server), rememberIn);
    Inside().SetShellOpener([this](const std::string& target) { Opened.push_back(target); });
  }

  // Destroys the window and waits until a job it ran has freed itself.
  void DestroyForm() {
    if (!Form) {
      return;
    }
    QPointer<TJobThread> job = Inside().UpdateCheck();
    Form.reset();
    EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull(); }));
  }

  const QObject* Window() const override { return Form.get(); }
  TMainFormPrivate& Inside() const { return tarnwell::ui::Inside(*Form); }

  TSettingsFolders Settings;
  std::unique_ptr<TMainForm> Form;
  std::vector<TMessageRequest> Messages;
  TAnswer Answer = TAnswer::Ok;  // what every box answers
  std::vector<std::string> Opened;
};

}  // namespace tarnwell::ui
