#pragma once

#include "platform/picture/picture.h"

#include <QMainWindow>
#include <QPixmap>

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QToolBar;
class QFrame;

namespace tervolo {

class CommandSet;
class DrawingSurface;
class FileListBox;
class FormTimer;
class FrameImage;
class PanelStatusBar;
struct Placement;
struct SharedState;

// Decodes a container for viewing, into memory: the picture's bytes, or
// nullopt when the file is no container (it is then loaded as it is). Throws
// RuntimeError, e.g. 9990 "Require password" when no password was given.
using ContainerDecoder = std::function<std::optional<QByteArray>(const QString &path)>;

// The main viewer window: the file list at the right, the picture drawn on the
// window's own surface, the toolbar, the status bar and the menus. Other
// windows use only its public members.
class SlideShowPause;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(SharedState &shared, QWidget *parent = nullptr);
    ~Form1() override;

    // The window's load: controls, stored settings, placement. A failure is a
    // RuntimeError for the load-error report.
    void load();

    // Public members, as the other windows use them.
    QString CurrentFolder; // folder of the list, with a trailing "/"
    QString CurrentFile;   // full path of the shown file
    double FitRatio = 0;
    qint16 ZoomLevel = 0;  // 0 none yet, 1 100%, 2 50%, 3 200%, 4 fit, 5 25%, 6 400%
    qint16 MarginTop = 567;
    qint16 MarginLeft = 567;
    int MinSizeX = 360;
    int MinSizeY = 270;

    void T_F1(bool state);
    void File_not_found();
    void DisableViewCommands();
    void UpdateNavigationCommands();
    void Select_sub();
    void Pic_sub();
    void MTrun_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Toolbar1_ButtonClick(int index);

    // Navigation and the slide show.
    void MTnext_Click();
    void MTpre_Click();
    void Mref_Click();
    void Mload_Click();
    void Timer1_Timer();
    bool slideShowRunning() const;

    // The first activation's work: open the command-line file once.
    void Form_Activate();

    // The shown file's full path, which the caption shows; other windows take
    // the current file from here.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &path);

    // Controls, for the windows and tests that reach them.
    FileListBox &File1() const { return *m_file1; }
    PanelStatusBar &StatusBar1() const { return *m_statusBar; }
    FrameImage &Image2() const { return *m_image2; }
    QToolBar &Toolbar1() const { return *m_toolbar; }
    QFrame &Frame1() const { return *m_frame1; }
    DrawingSurface &surface() const { return *m_surface; }
    CommandSet &commands() const { return *m_commands; }
    FormTimer &Timer1() const { return *m_timer1; }
    FormTimer &Timer2() const { return *m_timer2; }
    FormTimer &Timer3() const { return *m_timer3; }
    const Picture &Picture2() const { return m_picture2; }
    qint64 fileSizeKB() const { return m_fileSizeKB; }
    bool kyvMode() const { return m_kyvMode; }
    bool loadInProgress() const { return m_loading; }
    // How many picture loads have started; tests count double loads with it.
    int loadCount() const { return m_loadCount; }

    int GetViewHeight() const;
    int GetViewWidth() const;
    void RedrawPictureAt(int left, int top);

    // Without a decoder every container is an invalid picture.
    void setContainerDecoder(ContainerDecoder decoder) { m_decodeContainer = std::move(decoder); }

Q_SIGNALS:
    // Each step of the load, 1 to 18, for the loading window's progress bar.
    void loadProgress(int step);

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
    friend class SlideShowPause;

    void buildControls();
    void buildToolbar();
    void layoutControls();
    void applyStoredSettings();
    void keepOnScreen();

    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void openCommandLineFile();

    void setCopyAndPrint(bool on);
    void enableFolderCommands();

    // Loading.
    void File1_Click();
    void LoadSelectedFile();
    void loadSelectedFileGuarded();
    void picSubGuarded();
    // A container is decoded first (it may ask for its password), so that
    // the load time counts only the picture.
    struct LoadSource {
        QString path;
        std::optional<QByteArray> decoded;
    };
    LoadSource loadSource(const QString &path);
    Picture loadPicture(const LoadSource &source);
    void afterLoad();
    void BeginLoadTiming();
    void EndLoadTiming();
    void ShowFileIcon(const QString &path);
    void showFileSize(const QString &path);
    void closingBlock();
    void clearFailedLoad(const QString &description);
    void loadErrorPath(int number, const QString &description, bool zoomSettled);
    void picSubErrorPath(const QString &description);
    void File1_MouseMove(Qt::MouseButtons buttons, const QPoint &position);

    // Drawing.
    void FitPictureToWindow();
    void drawAt(const QRectF &target);
    void applyPlacement(const Placement &placement);

    // Slide show.
    void setSlideShow(bool on);
    void setNavigationButtons(bool previous, bool next);
    void showEmptyFolder();

    SharedState &m_shared;
    ContainerDecoder m_decodeContainer;
    CommandSet *m_commands = nullptr;
    DrawingSurface *m_surface = nullptr;
    QToolBar *m_toolbar = nullptr;
    PanelStatusBar *m_statusBar = nullptr;
    FileListBox *m_file1 = nullptr;
    QFrame *m_frame1 = nullptr;
    FrameImage *m_image2 = nullptr;
    FormTimer *m_timer1 = nullptr;
    FormTimer *m_timer2 = nullptr;
    FormTimer *m_timer3 = nullptr;
    Picture m_picture2;

    bool m_kyvMode = false;
    qint16 m_commandLineDone = 0;
    bool m_windowedFullScreen = false;
    qint64 m_fileSizeKB = 0;
    qint16 m_suppressListClick = 0;
    qint64 m_loadStartTick = 0;
    double m_loadSeconds = 0;
    bool m_loading = false;
    bool m_listLoadPending = false;
    int m_loadCount = 0;
    bool m_closing = false;
    QString m_caption;
    // The frame corner and the size of the window in its normal state, kept
    // while it is maximised or minimised.
    QRect m_normalPlace;
    std::unique_ptr<SlideShowPause> m_minimizePause;
};

// Stops a running slide show for as long as a window needs, and starts again
// only a show that it stopped itself.
class SlideShowPause {
public:
    explicit SlideShowPause(Form1 *main = nullptr);
    ~SlideShowPause();
    void pause(Form1 *main);
    void resume();
    bool paused() const { return m_paused; }

private:
    QPointer<Form1> m_main;
    bool m_paused = false;
};

} // namespace tervolo
