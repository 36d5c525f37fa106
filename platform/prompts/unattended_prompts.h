#pragma once

#include "platform/prompts/prompt_service.h"

namespace tervolo {

// The prompt service of a session that nobody watches (a test that starts
// the real program): every message goes to the standard error and gets its
// default answer; every question and chooser is cancelled.
class UnattendedPrompts : public PromptService {
public:
    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override;
    std::optional<QString> inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    FileDialogAnswer openFile(QWidget *parent, const FileDialogRequest &request) override;
    FileDialogAnswer saveFile(QWidget *parent, const FileDialogRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial, const QString &title) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;
};

} // namespace tervolo
