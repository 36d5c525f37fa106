#include "core/help_window.h"

#include "core/window_geometry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace tervolo {
namespace {

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QSize preferredSize(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize wanted(720, 560);
    if (!screen)
        return wanted;
    const QSize available = screen->availableGeometry().size();
    return wanted.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Tervolo Help"));
    // An open help window must not keep the program running once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_back = makeButton(QStringLiteral("&Back"), QStringLiteral("helpBack"), this);
    m_forward = makeButton(QStringLiteral("&Forward"), QStringLiteral("helpForward"), this);
    m_contents = makeButton(QStringLiteral("&Contents"), QStringLiteral("helpContents"), this);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("helpNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setMargin(6);
    m_note->setStyleSheet(QStringLiteral("background-color: #fff4c2; color: #3a2f00;"));
    m_note->hide();

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed by openLink, which keeps the browser on the help
    // pages: QTextBrowser on its own would try to load any address.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_contents);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_contents, &QPushButton::clicked, this, [this] { openPage(QString::fromLatin1(kHelpContentsPage)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    // The note belongs to the page that showTopic opened with it; it goes as
    // soon as the reader moves on.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { setNote(QString()); });

    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    m_browser->setFocus();
    setMinimumSize(360, 280);
    resize(preferredSize(this));
}

void HelpWindow::showTopic(const QString &keyword)
{
    const QString page = helpPageForKeyword(keyword);
    if (page.isEmpty()) {
        openPage(QString::fromLatin1(kHelpContentsPage));
        setNote(unknownHelpKeywordNote(keyword));
    } else {
        openPage(page);
    }
    bringToFront();
}

void HelpWindow::openPage(const QString &page)
{
    setNote(QString());
    m_browser->setSource(helpPageUrl(page));
}

void HelpWindow::openLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (isHelpPageUrl(target))
        m_browser->setSource(target);
    else
        emit externalLinkActivated(link);
}

void HelpWindow::setNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void HelpWindow::bringToFront()
{
    // Help is mostly asked for from modal dialogs. A window that is not the
    // dialog's transient child would be blocked by it until the dialog
    // closes, so the help window follows the modal dialog that is open now.
    create();
    if (QWindow *handle = windowHandle()) {
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner || owner == this)
            owner = parentWidget();
        handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        centerOnScreen(*this);
    show();
    raise();
    activateWindow();
}

HelpWindow &sharedHelpWindow()
{
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
    }
    return *window;
}

void ShowHelpTopic(const QString &keyword) { sharedHelpWindow().showTopic(keyword); }

} // namespace tervolo
