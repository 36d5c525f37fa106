#pragma once

#include "platform/prompts/prompt_service.h"
#include "support/test_environment.h"

#include <deque>
#include <functional>
#include <vector>

namespace tervolo::test {

struct PromptCall {
    enum Kind { Message, Input, OpenFile, SaveFile, Folder, Color, Printer };
    Kind kind = Message;
    QString text; // message text, input prompt, or dialog title
    QString title;
    int style = 0;       // message boxes
    QString defaultText; // input default, initial folder
    FileDialogRequest file;
};

// A prompt service that answers from a script. Each expected call is checked
// (kind, text, title and style exactly) and answered in order; a call that was
// not expected fails the test. While it lives it is the program's service.
class ScriptedPrompts : public PromptService {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    ScriptedPrompts &expectMessage(const QString &text, int style, const QString &title, int answer = vbOK);
    ScriptedPrompts &expectInput(const QString &prompt, const QString &title, const QString &defaultText,
                                 std::optional<QString> answer);
    ScriptedPrompts &expectOpenFile(FileDialogAnswer answer);
    ScriptedPrompts &expectSaveFile(FileDialogAnswer answer);
    ScriptedPrompts &expectFolder(QString answer);
    ScriptedPrompts &expectColor(std::optional<QColor> answer);
    // The printer dialog: `choose` acts as the user on the printer (a PDF
    // file, an orientation) and returns false for Cancel.
    ScriptedPrompts &expectPrinter(std::function<bool(QPrinter &)> choose);

    // Called with every prompt as it comes, before it is answered: what the
    // windows show while the user reads it.
    void whileAsked(std::function<void(const PromptCall &)> observer) { m_observer = std::move(observer); }

    const std::vector<PromptCall> &calls() const { return m_calls; }
    std::size_t pending() const { return m_script.size(); }

    int messageBox(QWidget *parent, const QString &text, int style, const QString &title) override;
    std::optional<QString> inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    FileDialogAnswer openFile(QWidget *parent, const FileDialogRequest &request) override;
    FileDialogAnswer saveFile(QWidget *parent, const FileDialogRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial, const QString &title) override;
    bool choosePrinter(QWidget *parent, QPrinter &printer) override;

private:
    struct Step {
        PromptCall expected;
        int messageAnswer = vbOK;
        std::optional<QString> textAnswer;
        FileDialogAnswer fileAnswer;
        std::optional<QColor> colorAnswer;
        std::function<bool(QPrinter &)> printerAnswer;
    };
    ScriptedPrompts &push(PromptCall expected, Step step);
    // Checks the call against the next step; nullopt when it was not expected.
    std::optional<Step> take(const PromptCall &call);

    std::deque<Step> m_script;
    std::vector<PromptCall> m_calls;
    std::function<void(const PromptCall &)> m_observer;
    PromptService *m_previous;
};

} // namespace tervolo::test
