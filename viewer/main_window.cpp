// The main window's widgets, their controllers and its own life: load with
// the stored settings, resize, close with the settings saved.
#include "viewer/main_window.h"

#include "core/dialog_routines.h"
#include "core/file_name_manupulator.h"
#include "core/min_size_hook.h"
#include "core/resource_pictures.h"
#include "core/shared_state.h"
#include "libs/runtime/numbers.h"
#include "libs/settings/settings_files.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "platform/picture/picture_formats.h"
#include "viewer/command_set.h"
#include "viewer/command_state.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/frame_image.h"
#include "viewer/gif_playback.h"
#include "viewer/picture_view.h"
#include "viewer/slide_show.h"
#include "viewer/status_bar.h"
#include "viewer/status_panels.h"
#include "viewer/window_settings_store.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QScreen>
#include <QToolBar>

namespace tervolo {
namespace {

constexpr int ListTop = 28;        // the list starts below the toolbar
constexpr int ListWidth = 129;     // 1935 twips
constexpr int BackdropWidth = 145; // 2175 twips: reaches past the right edge

} // namespace

Form1::Form1(SharedState &shared, QWidget *parent) : QMainWindow(parent), m_shared(shared)
{
    setWindowTitle(QStringLiteral("TERVOLO"));
    setWindowIcon(applicationIcon());
    m_document = new ViewerDocument(this);
    buildControls();
    buildControllers();
    buildMenus();
    wireCommands();
    resize(DesignClientSize);
}

Form1::~Form1() = default;

void Form1::progress(int value) { Q_EMIT loadProgress(value); }

void Form1::buildControls()
{
    m_commands = new CommandSet(this);
    m_surface = new DrawingSurface(this);
    setCentralWidget(m_surface);

    m_frame1 = new QFrame(m_surface);
    m_frame1->setFrameStyle(QFrame::NoFrame);
    m_frame1->setAutoFillBackground(true);
    m_frame1->setBackgroundRole(QPalette::Window);
    m_frame1->resize(BackdropWidth, 10);

    m_file1 = new FileListBox(m_surface);
    m_file1->resize(ListWidth, 10);
    m_file1->move(0, ListTop);

    m_image2 = new FrameImage(m_surface);
    m_image2->hide();

    buildToolbar();
    m_statusBar = new PanelStatusBar(m_surface);
    // A right click opens the popup over the picture only.
    for (QWidget *control : std::initializer_list<QWidget *>{m_frame1, m_file1, m_toolbar, m_statusBar})
        control->setAttribute(Qt::WA_NoMousePropagation);

    m_timer1 = new FormTimer(this, 1000, false);
    m_timer2 = new FormTimer(this, 100, false);
}

void Form1::buildToolbar()
{
    m_toolbar = new QToolBar(m_surface);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->setFixedHeight(ListTop);
    int place = 0;
    for (const ToolbarButtonSpec &spec : toolbarButtons()) {
        while (++place < int(spec.button))
            m_toolbar->addSeparator();
        m_toolbar->addAction(m_commands->button(spec.button));
    }
}

void Form1::buildControllers()
{
    m_panels = std::make_unique<StatusPanels>(*m_statusBar);
    m_state = std::make_unique<CommandState>(*m_commands, *m_image2, *m_panels, *m_document);
    m_view = std::make_unique<PictureView>(
        PictureView::Parts{*this, *m_surface, *m_image2, *m_file1, *m_toolbar, *m_statusBar}, *m_document, m_shared,
        *m_panels, *m_state);
    m_gif = new GifPlayback({*m_surface, *m_image2}, *m_document, m_shared, this);
    m_loader = new LoadController({*this, *m_file1}, *m_document, m_shared, *m_panels, *m_view, *m_state, *m_gif, this);
    m_slideShow = new SlideShow({*this, *m_file1, *m_timer1}, *m_commands, *m_state, *m_loader, this);

    connect(m_document, &ViewerDocument::captionChanged, this, &Form1::showCaption);
    connect(m_file1, &FileListBox::Click, m_loader, &LoadController::File1_Click);
    connect(m_file1, &FileListBox::MouseMove, this, &Form1::File1_MouseMove);
    connect(m_timer1, &FormTimer::timeout, m_slideShow, &SlideShow::Timer1_Timer);
    connect(m_surface, &DrawingSurface::resized, this, &Form1::Form_Resize);
    qApp->installEventFilter(this);
}

// The commands that the viewer carries out itself; the program adds those of
// the feature windows.
void Form1::wireCommands()
{
    connect(m_commands, &CommandSet::buttonClicked, this, &Form1::Toolbar1_ButtonClick);
    m_commands->setHandler(MenuItem::MTpre, [this] { MTpre_Click(); });
    m_commands->setHandler(MenuItem::MTnext, [this] { MTnext_Click(); });
    m_commands->setHandler(MenuItem::MTrun, [this] { MTrun_Click(); });
    m_commands->setHandler(MenuItem::Mref, [this] { Mref_Click(); });
    m_commands->setHandler(MenuItem::Mload, [this] { Mload_Click(); });
    wireMenuCommands();
    wireZoomCommands();
}

void Form1::load()
{
    // The creation's step, reported here where the loading window can hear it.
    progress(1);
    progress(2);
    MinSizeX = 360;
    MinSizeY = 270;
    SetMinSizeHook(*this, MinSizeX, MinSizeY);
    progress(3);
    m_file1->setCursor(customPointer(25));
    // The button images; the loading window moves on after every fifth.
    int given = 0;
    for (const ToolbarButtonSpec &spec : toolbarButtons()) {
        m_commands->button(spec.button)->setIcon(toolbarIcon(spec.image));
        if (++given % 5 == 0 && given <= 15)
            progress(3 + given / 5);
    }
    progress(7);
    m_document->setZoomLevel(0);
    m_document->setMargins(567, 567);
    m_windowedFullScreen = false;
    applyStoredSettings();
    progress(14);
    keepOnScreen();
    progress(15);
    SetMenuBitmaps();
    progress(16);
    m_file1->move(0, ListTop);
    progress(17);
    progress(18);
    // The list starts on the stored folder, so that the list and the paths
    // built from it agree from the first click on; a file on the command line
    // names the folder to list instead, and reading this one would be wasted.
    if (CurrentFolder().isEmpty() || !QDir(CurrentFolder()).exists())
        m_document->setCurrentFolder(QDir::currentPath() + QLatin1Char('/'));
    m_file1->setPattern(picturePattern());
    if (m_shared.commandLine.isEmpty())
        m_file1->setPath(CurrentFolder());
    layoutControls();
}

void Form1::applyStoredSettings()
{
    const WindowSettings s = parseWindowSettings(readStoredWindowTexts([this](int step) { progress(step); }));
    // A first start makes the settings key, a write that waits for the disk:
    // made once the window is on the screen, not before.
    connect(
        m_surface, &DrawingSurface::painted, this, [] { createSettingsKey(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Sizes are stored without the window system's frame, positions at its
    // corner; a size larger than the screen's work area is cut to it.
    QSize size = storedClientSize(s);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    if (s.slideInterval)
        m_timer1->setInterval(*s.slideInterval);
    if (s.backColor)
        m_surface->setBackColor(colorFromNumber(*s.backColor));
    if (s.inDir)
        m_document->setCurrentFolder(FileNames.AddSlashWithPath(*s.inDir));
    QPoint corner = pos();
    if (s.top)
        corner.setY(int(wholeNumber(twipsToPixels(*s.top))));
    if (s.left)
        corner.setX(int(wholeNumber(twipsToPixels(*s.left))));
    move(corner);
    m_surface->Cls();
}

void Form1::keepOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const auto [left, top] =
        placeOnScreen(pixelsToTwips(pos().x()), pixelsToTwips(pos().y()), screen->availableGeometry());
    move(int(wholeNumber(twipsToPixels(left))), int(wholeNumber(twipsToPixels(top))));
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    // The menu bitmaps follow the check-mark size, which the style and the
    // font decide.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) && m_menus)
        SetMenuBitmaps();
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = QRect(pos(), size());
}

void Form1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = QRect(pos(), size());
}

void Form1::Form_Resize()
{
    if (windowState() & Qt::WindowMinimized) {
        if (!m_minimizePause)
            m_minimizePause = std::make_unique<SlideShowPause>(m_slideShow);
        return;
    }
    m_minimizePause.reset();
    layoutControls();
    m_surface->Cls();
    if (Picture2().isEmpty())
        m_image2->setFrameSize(1, 1);
    else
        Select_sub();
}

void Form1::layoutControls()
{
    const int SW = m_surface->width();
    const int SH = m_surface->height();
    m_toolbar->setGeometry(0, 0, SW, m_toolbar->height());
    m_statusBar->setGeometry(0, SH - m_statusBar->height(), SW, m_statusBar->height());
    m_frame1->setGeometry(SW - m_file1->width(), 0, BackdropWidth, SH);
    m_file1->setGeometry(SW - m_file1->width(), m_file1->y(), m_file1->width(), GetViewHeight());
    m_frame1->lower();
    m_toolbar->raise();
    m_statusBar->raise();
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        {
            // The settings locks are taken once for all the writes of the close.
            const SettingsWriteBatch batch;
            Form_QueryUnload();
            // The switches are written here rather than at unload, inside the
            // same lock as the window's own settings.
            writeStartupSwitches(m_shared.switches);
        }
        Form_Unload();
    }
    event->accept();
}

void Form1::Form_QueryUnload()
{
    // The normal place and size, also when the window is maximised or minimised.
    const QRect normal =
        windowState() == Qt::WindowNoState || m_normalPlace.isNull() ? QRect(pos(), size()) : m_normalPlace;
    storeWindowSettings(windowSettingsToStore(pixelsToTwips(normal.width()), pixelsToTwips(normal.height()),
                                              m_timer1->interval(), colorNumber(m_surface->backColor()),
                                              pixelsToTwips(normal.y()), pixelsToTwips(normal.x()), CurrentFolder()));
}

void Form1::Form_Unload()
{
    RemoveMinSizeHook(*this);
    UnloadAllWindows(this);
}

} // namespace tervolo
