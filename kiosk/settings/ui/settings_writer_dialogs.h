// SPDX-License-Identifier: MIT
#pragma once
#include "kiosk/settings/settings_writer.h"

class QWidget;

// The settings writer's message boxes for the operator.
namespace settings {

// The file-error dialog: title "ディスク エラー", the text and buttons of `errorNumber`, and
// the answer mapped for the writer (kRetryStatement, kContinueStatement, or an end).
// Error numbers without a text show nothing and give kEndNoDialog.
int FileErrorDialog(int errorNumber, QWidget* parent = nullptr);

class MessageBoxWriterUi : public SettingsWriterUi {
public:
    explicit MessageBoxWriterUi(QWidget* parent = nullptr) : m_parent(parent) {}
    bool confirmOverwrite(const QString& fileName) override;
    int fileErrorDialog(int errorNumber) override;
    void valueNotWritable(const QString& key) override;

private:
    QWidget* m_parent;
};

} // namespace settings
