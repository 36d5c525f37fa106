#include "modes/thumbnail_window.h"

#include "core/dialog_routines.h"
#include "core/resource_pictures.h"
#include "libs/runtime/numbers.h"
#include "modes/thumbnail_box.h"
#include "platform/forms/file_list_box.h"
#include "viewer/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace tervolo {
namespace {

int pixels(int twips) { return int(wholeNumber(twipsToPixels(twips))); }
QRect twipsRect(int left, int top, int width, int height)
{
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

constexpr int Columns = ThumbnailPageModel::Columns;
// The page is laid out in twips for a small dialog font; more names fit
// whole under the boxes in it.
constexpr double DialogPointSize = 8;
constexpr double MinimumPointSize = 6;
constexpr int BoxCount = ThumbnailPageModel::BoxCount;

// A one-line text in a box measured for a small font: a larger font
// shrinks until the whole text shows.
void shrinkToFit(QLabel &label)
{
    QFont font = label.font();
    const int room = label.contentsRect().width();
    while (font.pointSizeF() > MinimumPointSize && QFontMetrics(font).horizontalAdvance(label.text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label.setFont(font);
}

// The style's own disabled arrow is barely lighter than the enabled one, so
// a list that needs no scrolling seemed to offer arrows that did nothing.
QIcon arrowIcon(const QString &path, const QColor &disabled)
{
    const QPixmap arrow = resourcePixmap(path);
    QPixmap greyed(arrow.size());
    greyed.fill(Qt::transparent);
    QPainter painter(&greyed);
    painter.drawPixmap(0, 0, arrow);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(greyed.rect(), disabled);
    painter.end();
    QIcon icon(arrow);
    icon.addPixmap(greyed, QIcon::Disabled);
    return icon;
}

// Tick marks a page apart, fewer on a long list so that they stay apart.
int tickInterval(int maximum) { return BoxCount * qMax(1, maximum / (BoxCount * 25) + 1); }

} // namespace

Form15::Form15(Form1 &form)
    : QDialog(&form), m_form(form), m_loader([this](int value) { showProgress(value); }, [this] { showCleared(); }),
      m_page(m_loader)
{
    setWindowTitle(QStringLiteral("Thumbnail view"));
    setFixedBorder(*this, FixedBorder::Dialog);
    setFixedSize(pixels(7455), pixels(5445));
    QFont small = font();
    small.setPointSizeF(DialogPointSize);
    setFont(small);
    buildControls();
}

Form15::~Form15() = default;

void Form15::buildControls()
{
    for (int k = 0; k < BoxCount; ++k) {
        const int row = k / Columns, column = k % Columns;
        auto *box = new ThumbnailBoxWidget(this);
        box->setGeometry(twipsRect(120 + 1320 * column, 600 + 1200 * row, 1215, 855));
        connect(box, &ThumbnailBoxWidget::doubleClicked, this, [this, k] { Pic_DblClick(k); });
        m_pics[size_t(k)] = box;
        auto *label = new ThumbnailNameLabel(this);
        label->setGeometry(twipsRect(120 + 1320 * column, 1440 + 1200 * row, 1215, 255));
        m_labs[size_t(k)] = label;
    }
    // The hint takes the room the progress bar covers while the page is
    // busy, up to the arrows: the box it was drawn for is too narrow for it
    // in the fonts this desktop has.
    m_hint = new QLabel(QStringLiteral(" Double click on the picture you want to see"), this);
    m_hint->setGeometry(twipsRect(120, 240, 4815, 375));
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shrinkToFit(*m_hint);
    m_progress = new QProgressBar(this);
    m_progress->setGeometry(twipsRect(120, 240, 4815, 255));
    m_progress->setRange(0, BoxCount);
    m_progress->setTextVisible(false);

    const auto button = [this](QRect place) {
        auto *b = new QPushButton(this);
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    const QColor disabled = palette().color(QPalette::Disabled, QPalette::ButtonText);
    m_up = button(twipsRect(5040, 120, 615, 375));
    m_up->setIcon(arrowIcon(QStringLiteral(":/artwork/thumbnails/arrow-up.png"), disabled));
    m_down = button(twipsRect(5760, 120, 615, 375));
    m_down->setIcon(arrowIcon(QStringLiteral(":/artwork/thumbnails/arrow-down.png"), disabled));
    m_close = button(twipsRect(6480, 120, 855, 375));
    m_close->setText(QStringLiteral("Close"));
    connect(m_down, &QPushButton::clicked, this, &Form15::Command1_Click);
    connect(m_up, &QPushButton::clicked, this, &Form15::Command2_Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setGeometry(twipsRect(6720, 600, 630, 4695));
    m_slider->setMinimum(0);
    // The list runs from the top down, and the page follows only a value the
    // user has let go of.
    m_slider->setInvertedAppearance(true);
    m_slider->setInvertedControls(true);
    m_slider->setTracking(false);
    m_slider->setSingleStep(Columns);
    m_slider->setPageStep(BoxCount);
    m_slider->setTickPosition(QSlider::TicksRight);
    connect(m_slider, &QSlider::valueChanged, this, &Form15::Slider1_Change);
}

void Form15::Form_Load()
{
    setWindowIcon(m_form.windowIcon());
    for (ThumbnailBoxWidget *box : m_pics)
        box->setCursor(customPointer(25));
    // Each opening is a new window: nothing of the last page shows while
    // the first one is built.
    m_page.reset();
    showBoxes();
    showScrolling();
    m_progress->setValue(0);
    m_progress->show();
    m_pause.pause(&m_form.slideShow());
    m_opening = Opening::Loaded;
}

void Form15::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_opening == Opening::Loaded)
        m_opening = Opening::Due;
}

void Form15::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    DrawFormEdge(painter, rect());
    // The first page is built once the window can be seen, so the user
    // watches it fill.
    if (m_opening == Opening::Due) {
        m_opening = Opening::Building;
        QTimer::singleShot(0, this, &Form15::activateOnceSeen);
    }
}

void Form15::activateOnceSeen()
{
    if (m_opening != Opening::Building || !isVisible())
        return;
    Form_Activate();
}

void Form15::Form_Activate()
{
    if (m_opening == Opening::Shown || m_opening == Opening::Closed)
        return;
    m_opening = Opening::Building;
    drawWholePage();
    const FileListBox &main = m_form.File1();
    const QStringList names = readFolderEntries(main.Path(), main.Pattern());
    m_loader.setSource(main.Path(), look());
    change([&] {
        m_page.open(names, indexOfName(names, main.FileName()));
        return true;
    });
    m_opening = Opening::Shown;
}

// The build holds every event back, an expose among them: where the opening
// rectangle lay over the page until a moment ago, the screen would stay
// black until the build ends. A repaint of the dialog alone leaves out the
// boxes and the names, which paint their own background; so every control
// is drawn and handed to the window system as well.
void Form15::drawWholePage()
{
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->update();
    repaint();
}

void Form15::Command1_Click()
{
    change([this] { return m_page.moveDown(); });
}

void Form15::Command2_Click()
{
    change([this] { return m_page.moveUp(); });
}

void Form15::Slider1_Change(int value)
{
    change([this, value] { return m_page.sliderMoved(value); });
}

void Form15::change(const std::function<bool()> &step)
{
    if (m_busy)
        return;
    m_busy = true;
    m_progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool changed = step();
    QApplication::restoreOverrideCursor();
    m_progress->hide();
    m_busy = false;
    showBoxes();
    showScrolling();
    if (changed)
        Q_EMIT pageChanged();
}

// Each box shows as soon as it is made.
void Form15::showProgress(int value)
{
    m_progress->setValue(value);
    showBoxes();
    repaint();
}

// The boxes about to be loaded go blank at once: a large picture takes a
// while, and meanwhile they would show what the page held before.
void Form15::showCleared()
{
    showBoxes();
    repaint();
}

void Form15::showBoxes()
{
    for (int k = 0; k < BoxCount; ++k) {
        const ThumbnailBox &b = m_page.box(k);
        m_pics[size_t(k)]->setPicture(b.picture);
        m_pics[size_t(k)]->setToolTip(b.label);
        m_labs[size_t(k)]->setName(b.label);
    }
}

// The program's own settings of the slider are no move of the user's.
void Form15::showScrolling()
{
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setMaximum(m_page.sliderMaximum());
        m_slider->setValue(m_page.sliderValue());
        m_slider->setTickInterval(tickInterval(m_page.sliderMaximum()));
    }
    const bool scrolling = m_page.scrollingEnabled();
    m_slider->setEnabled(scrolling);
    m_up->setEnabled(scrolling);
    m_down->setEnabled(scrolling);
}

void Form15::Pic_DblClick(int index)
{
    const std::optional<QString> name = m_page.chosenName(index);
    if (m_busy || !name)
        return;
    m_form.showFileKeepingZoom(*name);
    close();
}

void Form15::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void Form15::Form_Unload()
{
    m_opening = Opening::Closed;
    m_pause.resume();
}

ThumbnailLook Form15::look() const
{
    const ThumbnailBoxWidget &box = *m_pics[0];
    return {box.size(), box.contentsRect().size(), palette().color(QPalette::Button),
            box.palette().color(QPalette::Window), devicePixelRatioF()};
}

} // namespace tervolo
