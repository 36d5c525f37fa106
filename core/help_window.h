#pragma once

#include "core/help_topics.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace tervolo {

// The program's help viewer: the help pages in a browser with Back, Forward
// and Contents buttons, opened at a topic by keyword.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // "" opens the contents; a known keyword (any case, blanks around it
    // ignored) opens its page; an unknown one opens the contents with a
    // plain-text note naming the keyword. Then the window is shown, raised
    // and activated.
    void showTopic(const QString &keyword);

    QTextBrowser *browser() const { return m_browser; }

signals:
    // A link that leads out of the help pages (mailto:, http:, file:, ...)
    // was clicked. The browser does not follow it; whoever owns the window
    // may hand it to the desktop.
    void externalLinkActivated(const QUrl &url);

private:
    void openLink(const QUrl &link);
    void openPage(const QString &page);
    void setNote(const QString &text);
    void bringToFront();

    QTextBrowser *m_browser = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QPushButton *m_contents = nullptr;
};

// The program's one help window, created on first use and kept until the
// application quits.
HelpWindow &sharedHelpWindow();

// Help by keyword for every window of the program: shows the topic in the
// shared help window.
void ShowHelpTopic(const QString &keyword);

} // namespace tervolo
