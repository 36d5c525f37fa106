/*
 * Builds the preview window: a fixed toolbar whose actions are found again by object name, and the
 * page widget in a centred scrolling area, with every button routed through one click handler.
 * Opening copies the main window's icon, place and state, draws the page at zoom 0 and then stands
 * in for the main window. However the frame closes, closeEvent hands the state and geometry back,
 * once.
 */
#include "printing/print_preview_frame.h"

#include "core/resource_pictures.h"
#include "printing/preview_page.h"
#include "viewer/command_set.h"
#include "viewer/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QScrollArea>
#include <QToolBar>

namespace tervolo {
namespace {

struct FrameButtonSpec {
    FrameButton button;
    const char *tooltip;
    int image; // the main window's toolbar image
};

// Listed in place order; buildToolbar puts a separator before each one, so the enum's values 2, 4,
// 6, 8 and 10 are the places after the separators at 1, 3, 5, 7 and 9.
constexpr FrameButtonSpec FrameButtons[] = {
    {FrameButton::Print, "Print..", 19}, {FrameButton::PageSetup, "Page setup...", 21},
    {FrameButton::ZoomIn, "Zoom in", 6}, {FrameButton::ZoomOut, "Zoom out", 8},
    {FrameButton::Close, "Close", 22},
};

} // namespace

MDIForm1::MDIForm1(const PrintingContext &context, std::function<void(QWidget &)> pageSetup, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_pageSetup(std::move(pageSetup))
{
    setWindowTitle(QStringLiteral("Print preview"));
    buildToolbar();
    m_workspace = new QScrollArea(this);
    m_workspace->setBackgroundRole(QPalette::Dark);
    m_workspace->setAlignment(Qt::AlignCenter);
    m_page = new Form8(m_context);
    m_workspace->setWidget(m_page);
    setCentralWidget(m_workspace);
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Print preview"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->toggleViewAction()->setEnabled(false);
    for (const FrameButtonSpec &spec : FrameButtons) {
        m_toolbar->addSeparator();
        QAction *action = m_toolbar->addAction(QString::fromLatin1(spec.tooltip));
        // The name carries the enum's value, which is how button() finds the action again.
        action->setObjectName(QStringLiteral("button%1").arg(int(spec.button)));
        connect(action, &QAction::triggered, this, [this, button = spec.button] { Toolbar1_ButtonClick(button); });
    }
}

QAction &MDIForm1::button(FrameButton button) const
{
    return *m_toolbar->findChild<QAction *>(QStringLiteral("button%1").arg(int(button)));
}

void MDIForm1::open()
{
    // Anything thrown here or by setZoom leaves the main window shown and m_holdsPlace false, so a
    // later close hands nothing back.
    MDIForm_Load();
    setZoom(0);
    show();
    // Hidden only now that the frame stands in its place.
    m_context.form.hide();
    m_holdsPlace = true;
}

void MDIForm1::MDIForm_Load()
{
    const Form1 &main = m_context.form;
    setWindowIcon(main.windowIcon());
    setGeometry(main.geometry());
    setWindowState(main.windowState());
    for (const FrameButtonSpec &spec : FrameButtons)
        button(spec.button).setIcon(toolbarIcon(spec.image));
    // Print is available here only when the main window's own Print command is.
    button(FrameButton::Print).setEnabled(main.commands().itemEnabled(MenuItem::Mprint));
}

void MDIForm1::showPage() { m_page->Form_Load(PreviewZoom); }

void MDIForm1::setZoom(qint16 zoom)
{
    PreviewZoom = zoom;
    showPage();
    // Exactly one zoom button is enabled: the one that leads to the other level.
    button(FrameButton::ZoomIn).setEnabled(zoom == 0);
    button(FrameButton::ZoomOut).setEnabled(zoom == 1);
}

void MDIForm1::Toolbar1_ButtonClick(FrameButton button)
{
    switch (button) {
    case FrameButton::Print: m_context.form.Mprint_Click(); break;
    case FrameButton::PageSetup:
        m_pageSetup(*this);
        // Redraws at the current zoom, so margins or a scale the dialog changed show at once.
        showPage();
        break;
    case FrameButton::ZoomIn: setZoom(1); break;
    case FrameButton::ZoomOut: setZoom(0); break;
    case FrameButton::Close: close(); break;
    }
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    handBack();
    // The zoom goes back to 0 whichever way the frame closes, and the close is always accepted.
    PreviewZoom = 0;
    event->accept();
}

void MDIForm1::handBack()
{
    // A second close, or a close after a failed open, leaves the main window alone.
    if (!m_holdsPlace)
        return;
    m_holdsPlace = false;
    Form1 &main = m_context.form;
    main.setWindowState(windowState());
    // Only a frame in the normal state gives its geometry; a maximized or minimized frame passes
    // on just its state.
    if (windowState() == Qt::WindowNoState)
        main.setGeometry(geometry());
    main.show();
}

} // namespace tervolo
