#include "modes/thumbnail_page_model.h"

#include <QPainter>

#include <algorithm>

namespace tervolo {

QRectF thumbnailPlacement(const QSizeF &picture, const QSizeF &boxOuter, const QSizeF &boxInner)
{
    const double ratioH = picture.height() / boxOuter.height();
    const double ratioW = picture.width() / boxOuter.width();
    const double scale = ratioH > ratioW ? ratioH : ratioW;
    const double divisor = scale > 1 ? scale : 1;
    const double w = picture.width() / divisor;
    const double h = picture.height() / divisor;
    return {boxInner.width() / 2 - w / 2, boxInner.height() / 2 - h / 2, w, h};
}

QImage composeThumbnail(const QImage &decoded, const QSize &naturalSize, const QSize &boxOuter, const QSize &boxInner,
                        const QColor &background)
{
    QImage staging(boxInner, QImage::Format_RGB32);
    staging.fill(background);
    if (decoded.isNull() || naturalSize.isEmpty())
        return staging;
    QPainter painter(&staging);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(thumbnailPlacement(naturalSize, boxOuter, boxInner), decoded);
    return staging;
}

ThumbnailPageModel::ThumbnailPageModel(ThumbnailLoader &loader) : m_loader(loader) {}

int ThumbnailPageModel::pageStart(int selection, int count)
{
    if (count <= BoxCount || selection < 0)
        return 0;
    return selection - selection % Columns;
}

void ThumbnailPageModel::load(int k, int index)
{
    ThumbnailBox &b = m_boxes[size_t(k)];
    b.index = index;
    b.label = m_names[index];
    b.picture = m_loader.thumbnail(index, b.label);
}

void ThumbnailPageModel::clear(int first, int last)
{
    for (int k = first; k <= last; ++k)
        m_boxes[size_t(k)] = ThumbnailBox{};
    m_loader.cleared();
}

void ThumbnailPageModel::reset()
{
    m_names.clear();
    m_boxes.fill(ThumbnailBox{});
    m_firstShown = 0;
    m_lastShown = -1;
    m_sliderValue = 0;
    m_lastSlider = 0;
}

void ThumbnailPageModel::announce(int first, int last)
{
    QList<ThumbnailLoader::Entry> entries;
    for (int index = first; index <= last; ++index)
        entries.append({index, m_names[index]});
    if (!entries.isEmpty())
        m_loader.upcoming(entries);
}

void ThumbnailPageModel::build(int selection)
{
    m_firstShown = pageStart(selection, count());
    m_lastShown = std::min(m_firstShown + BoxCount - 1, count() - 1);
    announce(m_firstShown, m_lastShown);
    clear(0, BoxCount - 1);
    for (int k = 0; k < BoxCount; ++k) {
        const int index = m_firstShown + k;
        if (index > m_lastShown) {
            m_loader.progress(k + 1);
            continue;
        }
        load(k, index);
        // A box is counted as the list's cursor moves on to the next file;
        // on the page's last file it stays, and the end of the build counts.
        if (index < m_lastShown)
            m_loader.progress(k + 1);
    }
    m_loader.progress(BoxCount);
}

void ThumbnailPageModel::open(const QStringList &names, int selected)
{
    m_names = names;
    if (selected >= count())
        selected = -1;
    build(selected);
    m_sliderValue = std::max(m_lastShown, 0);
    m_lastSlider = m_sliderValue;
}

bool ThumbnailPageModel::moveDown()
{
    if (m_lastShown == count() - 1)
        return false;
    m_firstShown += Columns;
    announce(m_lastShown + 1, std::min(m_lastShown + Columns, count() - 1));
    // The rows that stay move up box by box, and the bar counts the boxes
    // as they go (0 to 14); the row coming in counts on from 15.
    for (int k = 0; k < BoxCount - Columns; ++k) {
        const int below = k + Columns;
        m_boxes[size_t(k)] = m_boxes[size_t(below)];
        m_loader.progress(k);
    }
    clear(BoxCount - Columns, BoxCount - 1);
    int index = m_lastShown;
    for (int k = BoxCount - Columns; k < BoxCount && index < count() - 1; ++k) {
        load(k, ++index);
        m_loader.progress(k);
    }
    m_lastShown = index;
    m_sliderValue = m_lastSlider = index;
    m_loader.progress(BoxCount);
    return true;
}

bool ThumbnailPageModel::moveUp()
{
    if (m_firstShown - Columns < 0)
        return false;
    m_firstShown -= Columns;
    announce(m_firstShown, m_firstShown + Columns - 1);
    // The fifteen boxes that stay count as one step: the bar jumps to 15,
    // and each box of the row coming in adds one.
    for (int k = BoxCount - 1; k >= Columns; --k) {
        const int above = k - Columns;
        m_boxes[size_t(k)] = m_boxes[size_t(above)];
    }
    m_loader.progress(BoxCount - Columns);
    clear(0, Columns - 1);
    for (int k = 0; k < Columns; ++k) {
        load(k, m_firstShown + k);
        m_loader.progress(BoxCount - Columns + k + 1);
    }
    m_lastShown = std::min(m_firstShown + BoxCount - 1, count() - 1);
    // The list's cursor ends after the five loads, on the first entry of the
    // page's second row, and the slider follows it there.
    m_sliderValue = m_lastSlider = m_firstShown + Columns;
    m_loader.progress(BoxCount);
    return true;
}

bool ThumbnailPageModel::sliderMoved(int value)
{
    if (count() == 0 || value == m_lastSlider)
        return false;
    value = std::clamp(value, 0, count() - 1);
    build(value);
    m_sliderValue = m_lastSlider = value;
    return true;
}

int ThumbnailPageModel::sliderMaximum() const
{
    // One entry still gets a slider range of 1; an empty list has none.
    return count() == 1 ? 1 : std::max(count() - 1, 0);
}

std::optional<QString> ThumbnailPageModel::chosenName(int k) const
{
    if (k < 0 || k >= BoxCount || m_boxes[size_t(k)].index < 0)
        return std::nullopt;
    return m_boxes[size_t(k)].label;
}

} // namespace tervolo
