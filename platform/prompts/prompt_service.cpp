/*
 * Routes messages and input boxes through one replaceable service. prompts() returns the service
 * installed by setPromptService, or else a desktop service built on first use. MsgBox and InputBox
 * pass the active window as the parent, and the product title when the caller gives none.
 */
#include "platform/prompts/prompt_service.h"

#include "platform/prompts/desktop_prompts.h"

#include <QApplication>
#include <QWidget>

namespace tervolo {
namespace {

// Never deleted here; setPromptService(nullptr) falls back to the desktop service again.
PromptService *installed = nullptr;

QString resolvedTitle(const QString &title) { return title.isEmpty() ? applicationTitle() : title; }

} // namespace

PromptService::~PromptService() = default;

QString applicationTitle() { return QStringLiteral("Tervolo"); }

PromptService &prompts()
{
    if (installed)
        return *installed;
    static DesktopPrompts desktop;
    return desktop;
}

PromptService *setPromptService(PromptService *service)
{
    PromptService *previous = installed;
    installed = service;
    return previous;
}

int MsgBox(const QString &text, int style, const QString &title)
{
    return prompts().messageBox(QApplication::activeWindow(), text, style, resolvedTitle(title));
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // A cancel (nullopt) becomes "", so callers cannot tell a cancel from an empty answer.
    return prompts()
        .inputBox(QApplication::activeWindow(), prompt, resolvedTitle(title), defaultText)
        .value_or(QString());
}

} // namespace tervolo
