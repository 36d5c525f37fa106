#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace tervolo {

// Message-box styles and answers, with the forms runtime's numbers, since the
// windows combine and compare them as numbers.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The product name, the title of every message box that names none.
QString applicationTitle();

struct FileDialogRequest {
    QString title;
    // Filters in the runtime's form: "Bitmap(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg".
    QString filter;
    int filterIndex = 1; // 1-based
    QString initialFolder;
    QString fileName;
};

struct FileDialogAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 1;
};

// Every message, question and chooser goes through here so that tests can
// answer them from a script; a modal exec() would block a headless test.
class PromptService {
public:
    virtual ~PromptService();

    // Returns one of MsgBoxResult. The title arrives already resolved.
    virtual int messageBox(QWidget *parent, const QString &text, int style, const QString &title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(QWidget *parent, const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    virtual FileDialogAnswer openFile(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual FileDialogAnswer saveFile(QWidget *parent, const FileDialogRequest &request) = 0;
    // "" when the user cancels.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) = 0;
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial, const QString &title) = 0;
    // The printer dialog: the printer and the settings chosen there become
    // the printer's own. False when the user cancels.
    virtual bool choosePrinter(QWidget *parent, QPrinter &printer) = 0;
};

// The service in use; the dialogs of the desktop unless a test installed its own.
PromptService &prompts();
// Installs a service (nullptr restores the desktop one); returns the previous one.
PromptService *setPromptService(PromptService *service);

// Short forms that the windows use. The parent is the active window.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = {});
// The runtime's input box: "" when the user cancels.
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});

} // namespace tervolo
