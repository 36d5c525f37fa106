#pragma once

#include "modes/thumbnail_loader.h"
#include "modes/thumbnail_page_model.h"
#include "viewer/slide_show.h"

#include <QDialog>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace tervolo {

class Form1;
class ThumbnailBoxWidget;
class ThumbnailNameLabel;

// The thumbnail page, "Thumbnail view": twenty thumbnails of the main list's
// folder in five columns and four rows, each with its name under it, paged
// by rows with the arrows and anywhere with the slider. A double-click shows
// that file in the main window at the zoom it has and closes the page.
// While it is open a running slide show waits.
//
// One instance is kept; each opening is a new page: Form_Load before the
// modal show, the first page built once the window has been painted
// (Form_Activate), then the idle page. A build or a row move runs to its
// end before the next event; the thumbnails are decoded side by side on
// worker threads meanwhile, and the progress bar and each box show as they
// come.
class Form15 : public QDialog {
    Q_OBJECT
public:
    explicit Form15(Form1 &form);
    ~Form15() override;

    // Before each opening: icon, pointers, an empty page, the slide show paused.
    void Form_Load();
    // Builds the first page around the main list's selection; once an opening.
    void Form_Activate();
    void Command1_Click(); // one row down
    void Command2_Click(); // one row up
    // The slider's value as the user left it.
    void Slider1_Change(int value);
    void Pic_DblClick(int index);

    ThumbnailBoxWidget &Pic(int k) const { return *m_pics[size_t(k)]; }
    ThumbnailNameLabel &Lab(int k) const { return *m_labs[size_t(k)]; }
    QLabel &Label1() const { return *m_hint; }
    QProgressBar &ProgressBar1() const { return *m_progress; }
    QPushButton &Command1() const { return *m_down; }
    QPushButton &Command2() const { return *m_up; }
    QPushButton &Command3() const { return *m_close; }
    QSlider &Slider1() const { return *m_slider; }
    const ThumbnailPageModel &page() const { return m_page; }
    // True from the end of the first build to the closing.
    bool pageShown() const { return m_opening == Opening::Shown; }

Q_SIGNALS:
    // A build or a row move has ended.
    void pageChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    enum class Opening { Closed, Loaded, Due, Building, Shown };

    void buildControls();
    void activateOnceSeen();
    void drawWholePage();
    void Form_Unload();
    // A build or a move with the page busy around it.
    void change(const std::function<bool()> &step);
    void showProgress(int value);
    void showCleared();
    void showBoxes();
    void showScrolling();
    ThumbnailLook look() const;

    Form1 &m_form;
    FolderThumbnailLoader m_loader;
    ThumbnailPageModel m_page;
    SlideShowPause m_pause;
    Opening m_opening = Opening::Closed;
    bool m_busy = false;

    std::array<ThumbnailBoxWidget *, ThumbnailPageModel::BoxCount> m_pics{};
    std::array<ThumbnailNameLabel *, ThumbnailPageModel::BoxCount> m_labs{};
    QLabel *m_hint = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_close = nullptr;
    QSlider *m_slider = nullptr;
};

} // namespace tervolo
