/*
 * Runs the page setup dialog for margins, orientation and picture size. Form_Load probes the
 * printing service and builds m_model from the context. Each control then edits the model and
 * redraws a preview at one tenth of the page size. OK commits the model's choice through the
 * context. Every close goes through done, which resumes the slide show and, without OK, restores
 * the orientation saved in the model. When loading fails, m_model stays empty, and every handler
 * that reads it then does nothing.
 */
#include "printing/page_setup_dialog.h"

#include "core/dialog_routines.h"
#include "core/help_window.h"
#include "core/shared_state.h"
#include "libs/runtime/numbers.h"
#include "platform/forms/form_controls.h"
#include "printing/page_setup_preview.h"
#include "printing/page_view.h"
#include "printing/printing_messages.h"
#include "printing/printing_service.h"
#include "printing/up_down.h"
#include "viewer/main_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <new>

namespace tervolo {
namespace {

// The page setup preview is drawn at 1/10 of the page's twips.
constexpr int PageDivisor = 10;
constexpr int DialogWidth = 540;
// The dialog's height is Frame3Top + PageInset + page height + BelowPage + BelowFrame. With no
// page drawn yet, that is 140 + 20 + 12 + 10 = 182.
constexpr int Frame3Top = 140;
constexpr int PageInset = 20; // the page below the frame's caption
constexpr int BelowPage = 12;
constexpr int BelowFrame = 10;

// The Stepper's integer value is its slot in m_upDowns.
int index(Stepper stepper) { return int(stepper); }

QPushButton *button(const QString &caption, QWidget *parent, const QRect &place)
{
    auto *made = new QPushButton(caption, parent);
    // Not auto-default, so a focused button does not take Enter; Enter goes to OK, the only
    // default button.
    made->setAutoDefault(false);
    made->setGeometry(place);
    return made;
}

QLineEdit *marginBox(QWidget *parent, int top)
{
    auto *box = new QLineEdit(parent);
    box->setGeometry(52, top, 56, 22);
    return box;
}

} // namespace

Form9::Form9(const PrintingContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Page Setup"));
    setFixedBorder(*this, FixedBorder::Dialog);
    buildControls();
    setFixedSize(DialogWidth, Frame3Top + PageInset + BelowPage + BelowFrame);
}

Form9::~Form9() = default;

void Form9::buildControls()
{
    marginFrame()->setGeometry(8, 8, 190, 92);
    orientationFrame()->setGeometry(206, 8, 120, 92);
    sizeFrame()->setGeometry(334, 8, 90, 92);
    buildButtons();
    m_frame3 = new FormFrame(QStringLiteral("Print preview"), this);
    m_frame3->setGeometry(8, Frame3Top, DialogWidth - 16, PageInset + BelowPage);
    m_picture1 = new PageView(palette().color(QPalette::Base), this);
    m_picture1->move(DialogWidth / 2, Frame3Top + PageInset);
}

QGroupBox *Form9::marginFrame()
{
    auto *frame = new FormFrame(QStringLiteral("Margins (millimeter)"), this);
    m_text1 = marginBox(frame, 22);
    m_text2 = marginBox(frame, 56);
    // One fine and one coarse stepper per margin. The stepper value travels with each button's
    // signal to stepMargin.
    const struct {
        Stepper stepper;
        QRect place;
    } upDowns[] = {
        {Stepper::TopFine, {108, 22, 17, 22}},
        {Stepper::TopCoarse, {130, 18, 17, 30}}, // taller, for the coarse steps
        {Stepper::LeftFine, {108, 56, 17, 22}},
        {Stepper::LeftCoarse, {130, 52, 17, 30}},
    };
    for (const auto &u : upDowns) {
        auto *upDown = new UpDown(frame);
        upDown->setGeometry(u.place);
        connect(upDown, &UpDown::stepped, this,
                [this, stepper = u.stepper](int direction) { stepMargin(stepper, direction); });
        m_upDowns[index(u.stepper)] = upDown;
    }
    // Each box gets a mnemonic label whose buddy is that box, plus this dialog as event filter so
    // the arrow keys can step it. The field is chosen by comparing the box pointer.
    for (const auto &[text, box, top] : {std::tuple{" &Top", m_text1, 25}, std::tuple{" &Left", m_text2, 59}}) {
        auto *label = new QLabel(QString::fromLatin1(text), frame);
        label->setGeometry(6, top, 44, 18);
        label->setBuddy(box);
        box->installEventFilter(this);
        const MarginField field = box == m_text1 ? MarginField::Top : MarginField::Left;
        // Typing redraws nothing; the number counts at the next step, preview or OK.
        connect(box, &QLineEdit::textEdited, this, [this, field](const QString &typed) {
            if (m_model)
                m_model->setText(field, typed);
        });
    }
    return frame;
}

QGroupBox *Form9::orientationFrame()
{
    auto *frame = new FormFrame(QStringLiteral("Orientation"), this);
    m_option1 = new QRadioButton(QStringLiteral("Po&rtrait"), frame);
    m_option1->setGeometry(12, 26, 100, 22);
    m_option2 = new QRadioButton(QStringLiteral("&Landscape"), frame);
    m_option2->setGeometry(12, 56, 100, 22);
    // clicked, unlike toggled, is not sent by setChecked, so Form_Load calls chooseOrientation
    // itself after checking a button.
    connect(m_option1, &QRadioButton::clicked, this, [this] { chooseOrientation(PageOrientation::Portrait); });
    connect(m_option2, &QRadioButton::clicked, this, [this] { chooseOrientation(PageOrientation::Landscape); });
    return frame;
}

QGroupBox *Form9::sizeFrame()
{
    auto *frame = new FormFrame(QStringLiteral("Picture size"), this);
    m_command4 = button(QStringLiteral("-"), frame, {12, 34, 30, 30});
    m_command5 = button(QStringLiteral("+"), frame, {48, 34, 30, 30});
    QFont bold = m_command4->font();
    bold.setBold(true);
    m_command4->setFont(bold);
    m_command5->setFont(bold);
    // The size buttons are enabled and disabled by showSizeButtons from the model's limits, not by
    // setUsable.
    connect(m_command4, &QPushButton::clicked, this, [this] { changeSize(false); });
    connect(m_command5, &QPushButton::clicked, this, [this] { changeSize(true); });
    return frame;
}

void Form9::buildButtons()
{
    m_command1 = button(QStringLiteral("OK"), this, {434, 12, 96, 26});
    m_command1->setDefault(true);
    m_command2 = button(QStringLiteral("Cancel"), this, {434, 42, 96, 26});
    m_command3 = button(QStringLiteral("Print pre&view"), this, {434, 72, 96, 26});
    m_command6 = button(QStringLiteral("&Help"), this, {434, 102, 96, 26});
    connect(m_command1, &QPushButton::clicked, this, &Form9::Command1_Click);
    // Cancel rejects, which ends in done and so in Form_Unload.
    connect(m_command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_command3, &QPushButton::clicked, this, &Form9::Command3_Click);
    connect(m_command6, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Printing")); });
}

UpDown &Form9::upDown(Stepper stepper) const { return *m_upDowns[index(stepper)]; }

// Made on first use with this dialog as Qt parent, which owns it. Later calls reuse the same
// window.
Form16 &Form9::previewWindow()
{
    if (!m_form16)
        m_form16 = new Form16(m_context, this);
    return *m_form16;
}

// Form_Load runs before the dialog is shown, so the controls are filled when it appears.
void Form9::showFrom(QWidget &from)
{
    Form_Load();
    ShowFormAnimated(from, *this);
}

// Cancel, Help and the size buttons are not in this list, so a dialog made unusable can still be
// closed.
void Form9::setUsable(bool usable)
{
    for (QWidget *control :
         {static_cast<QWidget *>(m_command1), static_cast<QWidget *>(m_command3), static_cast<QWidget *>(m_option1),
          static_cast<QWidget *>(m_option2), static_cast<QWidget *>(m_text1), static_cast<QWidget *>(m_text2)})
        control->setEnabled(usable);
}

// Each opening starts from a fresh model and a cleared OK flag. The slide show is paused before
// anything can fail, and Form_Unload resumes it.
void Form9::Form_Load()
{
    m_okPressed = false;
    m_model.reset();
    setWindowIcon(m_context.form.windowIcon());
    setUsable(true);
    m_pause.pause(&m_context.form.slideShow());
    try {
        m_context.service.probe();
        // The model exists only once the probe has succeeded. When either throws, m_model stays
        // empty. A printer error also disables the controls.
        m_model.emplace(m_context.setupStart());
        showSizeButtons();
        m_text1->setText(m_model->text(MarginField::Top));
        m_text2->setText(m_model->text(MarginField::Left));
        QRadioButton *selected = m_model->orientation() == PageOrientation::Portrait ? m_option1 : m_option2;
        selected->setChecked(true);
        chooseOrientation(m_model->orientation());
    } catch (const RuntimeError &error) {
        reportPrintingError(PrintingStep::SetupLoad, error);
        if (error.number() == ErrPrinter)
            setUsable(false);
    } catch (const std::bad_alloc &) {
        reportPrintingError(PrintingStep::SetupLoad, RuntimeError(ErrOutOfMemory));
    }
}

// 0 twips when there is no model. PictureScale falls back to the shared display scale.
int Form9::TopMarginTwips() const { return m_model ? m_model->topMarginTwips() : 0; }
int Form9::LeftMarginTwips() const { return m_model ? m_model->leftMarginTwips() : 0; }
double Form9::PictureScale() const { return m_model ? m_model->pictureScale() : m_context.shared.DisplayScale; }

void Form9::DrawPreview()
{
    if (!m_model)
        return;
    // The page is resized and centred even when drawing fails, and only then is the failure
    // reported.
    const auto failure =
        m_picture1->drawPage(m_context.preview(m_model->pictureRect(), PageDivisor), m_context.picture());
    // The dialog grows and shrinks with the page, which stays centred.
    const QSize page = m_picture1->size();
    // Example: a page view 120 wide and 170 high sits at x = 270 - 60 = 210. The frame becomes 20
    // + 170 + 12 = 202 high, its bottom is 341, and the dialog is 341 + 1 + 10 = 352 high.
    m_picture1->move(DialogWidth / 2 - page.width() / 2, Frame3Top + PageInset);
    m_frame3->resize(m_frame3->width(), PageInset + page.height() + BelowPage);
    setFixedSize(DialogWidth, m_frame3->geometry().bottom() + 1 + BelowFrame);
    if (failure)
        reportPrintingError(PrintingStep::SetupDraw, *failure);
}

void Form9::stepMargin(Stepper stepper, int direction)
{
    // step returns false when nothing changed, and then neither box nor preview is touched. Only
    // the stepped margin's box is rewritten.
    if (!m_model || !m_model->step(stepper, direction))
        return;
    const bool top = stepper == Stepper::TopFine || stepper == Stepper::TopCoarse;
    (top ? m_text1 : m_text2)->setText(m_model->text(top ? MarginField::Top : MarginField::Left));
    DrawPreview();
}

void Form9::chooseOrientation(PageOrientation orientation)
{
    if (!m_model)
        return;
    // The service's orientation changes at once. If the dialog closes without OK, Form_Unload sets
    // it back from the model's saved orientation.
    m_context.service.setOrientation(orientation);
    m_model->setOrientation(orientation);
    DrawPreview();
}

void Form9::changeSize(bool larger)
{
    if (!m_model)
        return;
    // The buttons and the preview are refreshed only when the size actually changed.
    if (larger ? m_model->larger() : m_model->smaller()) {
        showSizeButtons();
        DrawPreview();
    }
}

void Form9::showSizeButtons()
{
    // Requires m_model. Callers reach it only after emplace or after checking the model.
    m_command4->setEnabled(m_model->smallerEnabled());
    m_command5->setEnabled(m_model->largerEnabled());
}

void Form9::Command1_Click()
{
    if (!m_model)
        return;
    try {
        // The dialog closes only after the choice is committed. When either step throws, the error
        // is reported and the dialog stays open.
        const PageSetupChoice choice = m_model->accept();
        m_okPressed = true;
        m_context.commit(choice);
    } catch (const RuntimeError &error) {
        reportPrintingError(PrintingStep::SetupOk, error);
        return;
    }
    accept();
}

void Form9::Command3_Click()
{
    // The preview window gets the model's current margins and scale.
    if (m_model)
        previewWindow().showFrom(*m_command3, m_model->leftMarginTwips(), m_model->topMarginTwips(),
                                 m_model->pictureScale());
}

bool Form9::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down in a box step its fine stepper, once a key even when held.
    if (event->type() == QEvent::KeyRelease && (watched == m_text1 || watched == m_text2)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int direction = key->key() == Qt::Key_Up ? 1 : key->key() == Qt::Key_Down ? -1 : 0;
        if (direction != 0 && !key->isAutoRepeat())
            stepMargin(watched == m_text1 ? Stepper::TopFine : Stepper::LeftFine, direction);
    }
    return QDialog::eventFilter(watched, event);
}

// OK, Cancel, Escape and closing the window all end here, so Form_Unload runs once per close.
void Form9::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// After the model is reset, later signals from the controls find no model and do nothing.
void Form9::Form_Unload()
{
    m_pause.resume();
    if (!m_okPressed && m_model)
        m_context.service.setOrientation(m_model->savedOrientation());
    m_model.reset();
}

} // namespace tervolo
