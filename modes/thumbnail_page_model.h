#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace tervolo {

// The size of a thumbnail box in twips: the scale is taken against it.
inline constexpr double ThumbnailBoxWidthTwips = 1215;
inline constexpr double ThumbnailBoxHeightTwips = 855;

// Where a picture of `picture` size lands in its box, in the units of the
// sizes given (twips or pixels alike): shrunk by the larger of its width over
// the box's outer width and its height over the outer height when that is
// above 1, never enlarged, and centred on the box's inner (client) area,
// which a border may make smaller than the outer one.
QRectF thumbnailPlacement(const QSizeF &picture, const QSizeF &boxOuter, const QSizeF &boxInner);

// The finished thumbnail, as the staging picture holds it: `boxInner` pixels
// of `background` with `decoded` drawn at the place thumbnailPlacement gives
// for `naturalSize`. `decoded` may be a reduced decode of the picture; it is
// drawn into that place whatever its own size.
QImage composeThumbnail(const QImage &decoded, const QSize &naturalSize, const QSize &boxOuter, const QSize &boxInner,
                        const QColor &background);

// Makes the thumbnails of a page; the window implements it (decoding at box
// size), the tests count its calls.
class ThumbnailLoader {
public:
    using Entry = std::pair<int, QString>; // list index and file name

    virtual ~ThumbnailLoader() = default;
    // The entries that the following calls of thumbnail() ask for, in their
    // order, told before the first of them: a loader may start them all at
    // once, side by side.
    virtual void upcoming(const QList<Entry> &entries) { (void)entries; }
    // The thumbnail of list entry `index`, whose file name is `name`. A file
    // that cannot be read gives the blank look; the call must not throw.
    virtual QImage thumbnail(int index, const QString &name) = 0;
    // Progress of a build or a row move, 0 to 20, for the progress bar.
    virtual void progress(int value) { (void)value; }
    // The boxes that the following calls of thumbnail() fill were emptied:
    // a window shows them blank now, rather than what they held until their
    // thumbnails come.
    virtual void cleared() {}
};

// One box of the page. Index -1 is a box past the list's end: no label and a
// null picture, which the window shows as the box's own background (the
// blank look).
struct ThumbnailBox {
    int index = -1;
    QString label;
    QImage picture;
};

// The thumbnail page without its window: twenty boxes in five columns and
// four rows over the entries of a mirror of the main list, box k showing
// entry firstShown() + k. Pages start at a row of five; a list of at most
// twenty entries always starts at entry 0.
//
// How the window (Form15) uses it:
//   open() on activation, with the main list's names and selection; then
//   moveDown() and moveUp() for the arrow buttons and sliderMoved() for a
//   value the user chose on the slider. Each call returns whether the page
//   changed; the window then repaints boxes and labels from box(), sets the
//   slider (signals blocked, so the program's own value is never taken for a
//   user move) to sliderMaximum() and sliderValue(), and enables the slider
//   and both arrows by scrollingEnabled(). chosenName() answers a
//   double-click.
//
// A build loads min(20, count - firstShown()) entries; a row move keeps the
// fifteen thumbnails that stay in view and loads only the row coming in.
// Every box that is about to be loaded is blank with no name before the
// first load (the loader is told, cleared()), whatever it showed before:
// the whole page for a build, the row coming in for a move.
class ThumbnailPageModel {
public:
    static constexpr int Columns = 5;
    static constexpr int Rows = 4;
    static constexpr int BoxCount = Columns * Rows;

    explicit ThumbnailPageModel(ThumbnailLoader &loader);

    // No entries and twenty blank boxes, as a window shows before its first
    // build; nothing of an earlier page is left to show or to choose.
    void reset();
    // Builds the page that holds `selected` (-1, or any index outside the
    // list: no selection, which starts at entry 0).
    void open(const QStringList &names, int selected);
    // One row further down; nothing once the last entry is in view.
    bool moveDown();
    // One row up; nothing on the list's first page.
    bool moveUp();
    // Rebuilds the page at the row that holds entry `value`; nothing when the
    // value is the one the page last followed.
    bool sliderMoved(int value);

    const ThumbnailBox &box(int k) const { return m_boxes[size_t(k)]; }
    int count() const { return int(m_names.size()); }
    int firstShown() const { return m_firstShown; }
    int lastShown() const { return m_lastShown; } // -1 for an empty list
    int sliderMaximum() const;
    int sliderValue() const { return m_sliderValue; }
    // Slider, up and down are usable only when the list fills more than a page.
    bool scrollingEnabled() const { return count() > BoxCount; }
    // The file a double-click on box k shows; nothing for a blank box.
    std::optional<QString> chosenName(int k) const;

private:
    static int pageStart(int selection, int count);
    void build(int selection);
    void announce(int first, int last);
    void load(int k, int index);
    void clear(int first, int last);

    ThumbnailLoader &m_loader;
    QStringList m_names;
    std::array<ThumbnailBox, BoxCount> m_boxes;
    int m_firstShown = 0;
    int m_lastShown = -1;
    int m_sliderValue = 0;
    int m_lastSlider = 0;
};

} // namespace tervolo
