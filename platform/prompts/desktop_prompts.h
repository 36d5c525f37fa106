#pragma once

#include "platform/prompts/prompt_service.h"

namespace tervolo {

// The prompt service of a real session: Qt's dialogs, with every text shown
// as plain text so a file name can never be taken for markup.
class DesktopPrompts : public PromptService {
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

// The answer of a message box's default button (Enter).
int defaultAnswer(int style);
// Turns "Bitmap(*.bmp)|*.bmp|All|*.*" into Qt's name filters.
QStringList qtNameFilters(const QString &runtimeFilter);
// "Program(*.exe)|*.exe": the old platform's programs, which here are the
// files that may be executed, whatever their names.
bool isProgramFilter(const QString &runtimeFilter);

} // namespace tervolo
