#pragma once

#include "viewer/commands.h"
#include "viewer/load_controller.h"
#include "viewer/picture_drag.h"

#include <QMainWindow>
#include <QRect>

#include <memory>

class QFrame;
class QToolBar;

namespace tervolo {

class CommandSet;
class CommandState;
class DesktopApplications;
class DrawingSurface;
class FileListBox;
class FormTimer;
class FrameImage;
class GifPlayback;
class MenuBar;
class MenuHelp;
class PanelStatusBar;
class Picture;
class PictureView;
class SlideShow;
class SlideShowPause;
class StatusPanels;
class ViewerDocument;
struct SharedState;
enum class ZoomCommand;

// The main viewer window: the file list at the right, the picture drawn on the
// window's own surface, the toolbar, the status bar and the menus. It builds
// its widgets and wires them to the document and the controllers that do the
// work; its public members are those that other windows use, by their
// familiar names.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(SharedState &shared, QWidget *parent = nullptr);
    ~Form1() override;

    // The window's load: controls, stored settings, placement. A failure is a
    // RuntimeError for the load-error report.
    void load();

    // What the windows share about the picture on show.
    ViewerDocument &document() const { return *m_document; }
    const QString &CurrentFolder() const;
    const QString &CurrentFile() const;
    double FitRatio() const;
    qint16 ZoomLevel() const;
    int MarginTop() const;
    int MarginLeft() const;
    int MinSizeX = 360;
    int MinSizeY = 270;

    // The commands other windows call.
    void T_F1(bool state);
    void File_not_found();
    void DisableViewCommands();
    void UpdateNavigationCommands();
    void Select_sub();
    void Pic_sub();
    void MTrun_Click();
    // Prints the shown picture, with its own error report.
    void Mprint_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Toolbar1_ButtonClick(ToolbarButton button);
    void MTnext_Click();
    void MTpre_Click();
    void Mref_Click();
    void Mload_Click();
    void Timer1_Timer();
    bool slideShowRunning() const;
    // The in-window full screen (viewer/main_window_full_screen.cpp): the
    // menus, toolbar and status bar go, the list takes the client height.
    // Nor_screen brings them back and does nothing outside the mode.
    void enterWindowedFullScreen();
    void Nor_screen();
    bool WindowedFullScreen() const { return m_windowedFullScreen; }

    // The zoom commands, the list pane and the picture drag
    // (viewer/main_window_zoom.cpp).
    void Zmore_Click();
    void Zless_Click();
    void Znor_Click();
    // Shows or hides the file list, as the list button's state before the
    // click says: fitted with the list, at 100% and draggable without.
    void Vlist_Click();
    void Image2_MouseDown(Qt::MouseButton button, Qt::MouseButtons held, int shift, const QPointF &position);
    void Image2_MouseUp(Qt::MouseButton button, int shift, const QPointF &position);

    // The menus (viewer/main_window_menus.cpp).
    void Form_MouseDown(Qt::MouseButton button, int shift, const QPoint &position);
    void Mtool_Click();
    void Mexit_Click();
    void Mfeed_Click();
    void MHT_Click();
    void Mvth_Click();
    void Mvsh_Click();
    void StatusSimpleText();
    void SetMenuBitmaps();
    // The program of the shown file type's Edit command, as the Tools menu
    // last found it; "" when there is none.
    const QString &EditVerbProgram() const { return m_editVerbProgram; }
    // Where the Tools menu asks for the desktop's default programs.
    void setDesktopApplications(std::shared_ptr<const DesktopApplications> applications);
    // Shows the file of that name in the list's folder as another window
    // chooses it: the list is read again, the name selected exactly (else
    // one differing only in case) and loaded at the zoom level on show, also
    // while the list is hidden. False, with nothing loaded, when the folder
    // no longer holds it.
    bool showFileKeepingZoom(const QString &name);
    // The first activation's work: open the command-line file once.
    void Form_Activate();
    // Shows a file chosen by the Open command and lists its folder, with
    // `listPattern` when one is given; throws RuntimeError when it cannot,
    // and then everything stays as it was.
    void openFile(const QString &path, const std::optional<QString> &listPattern = std::nullopt);

    // The shown file's full path, which the caption shows; other windows take
    // the current file from here.
    const QString &Caption() const;

    // Without a decoder every container is an invalid picture.
    void setContainerDecoder(ContainerDecoder decoder);

    // Controls and controllers, for the windows and tests that reach them.
    FileListBox &File1() const { return *m_file1; }
    PanelStatusBar &StatusBar1() const { return *m_statusBar; }
    FrameImage &Image2() const { return *m_image2; }
    QToolBar &Toolbar1() const { return *m_toolbar; }
    QFrame &Frame1() const { return *m_frame1; }
    DrawingSurface &surface() const { return *m_surface; }
    CommandSet &commands() const { return *m_commands; }
    MenuBar &menus() const { return *m_menus; }
    MenuHelp &menuHelp() const { return *m_menuHelp; }
    FormTimer &Timer1() const { return *m_timer1; }
    FormTimer &Timer2() const { return *m_timer2; }
    FormTimer &Timer3() const;
    GifPlayback &gifPlayback() const { return *m_gif; }
    SlideShow &slideShow() const { return *m_slideShow; }
    const Picture &Picture2() const;
    bool loadInProgress() const { return m_loader->loading(); }
    // The pictures prepared beside the one on show (see LoadController).
    PicturePreparer &preparedPictures() const { return m_loader->neighbours(); }
    bool neighboursPending() const { return m_loader->neighboursPending(); }
    // How many picture loads have started; tests count double loads with it.
    int loadCount() const { return m_loader->loadCount(); }

    int GetViewHeight() const;
    int GetViewWidth() const;
    void RedrawPictureAt(int left, int top);

Q_SIGNALS:
    // Each step of the load, 1 to 18, for the loading window's progress bar.
    void loadProgress(int step);
    // Nor_screen has left the in-window full screen; its tool window goes.
    void windowedFullScreenEnded();

protected:
    // Every step of the load passes here; an error thrown here fails the load.
    virtual void progress(int value);

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildToolbar();
    void buildControllers();
    void buildMenus();
    void wireCommands();
    void wireMenuCommands();
    void wireZoomCommands();
    void zoom(ZoomCommand command);
    void layoutControls();
    void applyStoredSettings();
    void keepOnScreen();
    void showCaption(const QString &path);
    void showBarMenus(bool shown);

    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void File1_MouseMove(Qt::MouseButtons buttons, const QPoint &position);
    // True when the key gave a command.
    bool runKey(int keyCode, bool pressed, bool autoRepeat);

    SharedState &m_shared;
    ViewerDocument *m_document = nullptr;
    CommandSet *m_commands = nullptr;
    DrawingSurface *m_surface = nullptr;
    QToolBar *m_toolbar = nullptr;
    PanelStatusBar *m_statusBar = nullptr;
    FileListBox *m_file1 = nullptr;
    QFrame *m_frame1 = nullptr;
    FrameImage *m_image2 = nullptr;
    FormTimer *m_timer1 = nullptr;
    FormTimer *m_timer2 = nullptr;
    MenuBar *m_menus = nullptr;
    MenuHelp *m_menuHelp = nullptr;
    std::shared_ptr<const DesktopApplications> m_desktopApplications;
    QString m_editVerbProgram;

    std::unique_ptr<StatusPanels> m_panels;
    std::unique_ptr<CommandState> m_state;
    std::unique_ptr<PictureView> m_view;
    GifPlayback *m_gif = nullptr;
    LoadController *m_loader = nullptr;
    SlideShow *m_slideShow = nullptr;
    PictureDrag m_drag;

    qint16 m_commandLineDone = 0;
    bool m_windowedFullScreen = false;
    bool m_closing = false;
    // The frame corner and the size of the window in its normal state, kept
    // while it is maximised or minimised.
    QRect m_normalPlace;
    std::unique_ptr<SlideShowPause> m_minimizePause;
};

} // namespace tervolo
