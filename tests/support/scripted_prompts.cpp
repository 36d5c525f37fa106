/*
 * Stands in for the program's prompt service during a test. It is installed on construction, the
 * previous service is restored on destruction, and any step still queued at that point is reported
 * as missing. Tests queue expected prompts with their answers through the expect methods. Each
 * prompt method builds a PromptCall and passes it to take(), which records it, notifies the
 * observer, pops the next step and checks it. On a mismatch a non-fatal failure is reported and a
 * cancel-like answer returned.
 */
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace tervolo::test {
namespace {

// Any value outside the cases falls through to the generic name.
const char *kindName(PromptCall::Kind kind)
{
    switch (kind) {
    case PromptCall::Message: return "message box";
    case PromptCall::Input: return "input box";
    case PromptCall::OpenFile: return "open-file dialog";
    case PromptCall::SaveFile: return "save-file dialog";
    case PromptCall::Folder: return "folder chooser";
    case PromptCall::Color: return "colour chooser";
    case PromptCall::Printer: return "printer dialog";
    }
    return "prompt";
}

std::string describe(const PromptCall &call)
{
    return std::string(kindName(call.kind)) + " text=\"" + call.text.toStdString() + "\" title=\""
        + call.title.toStdString() + "\" style=" + std::to_string(call.style);
}

} // namespace

// setPromptService returns the service it replaces, which the destructor puts back.
ScriptedPrompts::ScriptedPrompts() : m_previous(setPromptService(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    setPromptService(m_previous);
    for (const Step &step : m_script)
        ADD_FAILURE() << "expected prompt never came: " << describe(step.expected);
}

// The expected call is stored in the step, so each queued step carries both what to match and what
// to answer.
ScriptedPrompts &ScriptedPrompts::push(PromptCall expected, Step step)
{
    step.expected = std::move(expected);
    m_script.push_back(std::move(step));
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectMessage(const QString &text, int style, const QString &title, int answer)
{
    Step step;
    step.messageAnswer = answer;
    // PromptCall fields run kind, text, title, style, default text, request; the message's style
    // and title are placed in that order here.
    return push({PromptCall::Message, text, title, style, {}, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectInput(const QString &prompt, const QString &title, const QString &defaultText,
                                              std::optional<QString> answer)
{
    Step step;
    step.textAnswer = std::move(answer);
    return push({PromptCall::Input, prompt, title, 0, defaultText, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectOpenFile(FileDialogAnswer answer)
{
    Step step;
    step.fileAnswer = std::move(answer);
    return push({PromptCall::OpenFile, {}, {}, 0, {}, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectSaveFile(FileDialogAnswer answer)
{
    Step step;
    step.fileAnswer = std::move(answer);
    return push({PromptCall::SaveFile, {}, {}, 0, {}, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectFolder(QString answer)
{
    Step step;
    step.textAnswer = std::move(answer);
    return push({PromptCall::Folder, {}, {}, 0, {}, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectColor(std::optional<QColor> answer)
{
    Step step;
    step.colorAnswer = answer;
    return push({PromptCall::Color, {}, {}, 0, {}, {}}, step);
}

ScriptedPrompts &ScriptedPrompts::expectPrinter(std::function<bool(QPrinter &)> choose)
{
    Step step;
    step.printerAnswer = std::move(choose);
    return push({PromptCall::Printer, {}, {}, 0, {}, {}}, step);
}

// The call is recorded and the observer notified before any check, so calls() also holds
// unexpected prompts. The front step is consumed even when its kind is wrong, so one stray prompt
// shifts every later expectation.
std::optional<ScriptedPrompts::Step> ScriptedPrompts::take(const PromptCall &call)
{
    m_calls.push_back(call);
    if (m_observer)
        m_observer(call);
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected " << describe(call);
        return std::nullopt;
    }
    Step step = m_script.front();
    m_script.pop_front();
    const PromptCall &want = step.expected;
    if (want.kind != call.kind) {
        ADD_FAILURE() << "expected " << describe(want) << " but got " << describe(call);
        return std::nullopt;
    }
    // File, folder, colour and printer choosers are matched by kind; tests inspect calls() for details.
    if (call.kind == PromptCall::Message || call.kind == PromptCall::Input) {
        EXPECT_EQ(call.text, want.text);
        EXPECT_EQ(call.title, want.title);
        EXPECT_EQ(call.style, want.style) << describe(call);
        EXPECT_EQ(call.defaultText, want.defaultText) << describe(call);
    }
    return step;
}

int ScriptedPrompts::messageBox(QWidget *, const QString &text, int style, const QString &title)
{
    const auto step = take({PromptCall::Message, text, title, style, {}, {}});
    // With no matching step, the message box answers as if cancelled.
    return step ? step->messageAnswer : int(vbCancel);
}

std::optional<QString> ScriptedPrompts::inputBox(QWidget *, const QString &prompt, const QString &title,
                                                 const QString &defaultText)
{
    const auto step = take({PromptCall::Input, prompt, title, 0, defaultText, {}});
    return step ? step->textAnswer : std::nullopt;
}

FileDialogAnswer ScriptedPrompts::openFile(QWidget *, const FileDialogRequest &request)
{
    // For file dialogs the title goes into text and the initial folder into defaultText, with the
    // whole request kept for tests that inspect calls().
    const auto step = take({PromptCall::OpenFile, request.title, {}, 0, request.initialFolder, request});
    return step ? step->fileAnswer : FileDialogAnswer{};
}

FileDialogAnswer ScriptedPrompts::saveFile(QWidget *, const FileDialogRequest &request)
{
    const auto step = take({PromptCall::SaveFile, request.title, {}, 0, request.initialFolder, request});
    return step ? step->fileAnswer : FileDialogAnswer{};
}

QString ScriptedPrompts::chooseFolder(QWidget *, const QString &title, const QString &initialFolder)
{
    const auto step = take({PromptCall::Folder, title, {}, 0, initialFolder, {}});
    // A step that holds no text answers with an empty folder.
    return step ? step->textAnswer.value_or(QString()) : QString();
}

std::optional<QColor> ScriptedPrompts::chooseColor(QWidget *, const QColor &, const QString &title)
{
    const auto step = take({PromptCall::Color, title, {}, 0, {}, {}});
    return step ? step->colorAnswer : std::nullopt;
}

bool ScriptedPrompts::choosePrinter(QWidget *, QPrinter &printer)
{
    const auto step = take({PromptCall::Printer, {}, {}, 0, {}, {}});
    // Returns false when there is no matching step, when no chooser was given, or when the chooser
    // itself declines.
    return step && step->printerAnswer && step->printerAnswer(printer);
}

} // namespace tervolo::test
