#include "container/open_command.h"

#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/file_list_box.h"
#include "platform/forms/form_timer.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/document.h"
#include "viewer/drawing_surface.h"
#include "viewer/main_window.h"
#include "viewer/status_bar.h"

#include <QStringList>

namespace tervolo {
namespace {

constexpr int LoadPanel = 6;

// clang-format off
constexpr OpenFilter Filters[] = {
    {"Pictures (*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur)",
     "*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur", "*.bmp;*.ico;*.gif;*.wmf;*.jpg;*.jpe;*.emf;*.cur"},
    {"Bitmap(*.bmp)", "*.bmp", "*.bmp"},
    {"Icon(*.ico)", "*.ico", "*.Ico"},
    {"Graphical Interchange Format(*.gif)", "*.gif", "*.gif"},
    {"Windows Metafile(*.wmf)", "*.wmf", "*.wmf"},
    {"Windows Extended Metafile(*.emf)", "*.emf", "*.emf"},
    {"Joint Photographic Experts Group(*.jpg;*.jpe)", "*.jpg;*.jpe", "*.jpg;*.jpe"},
    {"Cursor(*.cur)", "*.cur", "*.cur"},
    {"Tervolo file(*.kyv)", "*.kyv", "*.kyv"},
};
// clang-format on

} // namespace

std::span<const OpenFilter> openFilters() { return Filters; }

QString openDialogFilter()
{
    QStringList parts;
    for (const OpenFilter &filter : Filters)
        parts << QString::fromLatin1(filter.description) << QString::fromLatin1(filter.dialogPattern);
    return parts.join(QLatin1Char('|'));
}

std::optional<QString> listPatternForFilter(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > int(std::size(Filters)))
        return std::nullopt;
    return QString::fromLatin1(Filters[filterIndex - 1].listPattern);
}

void OpenCommand::menu1o_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open picture file");
    request.filter = openDialogFilter();
    request.filterIndex = m_filterIndex;
    request.initialFolder = m_form.CurrentFolder();
    const FileDialogAnswer answer = prompts().openFile(&m_form, request);
    if (!answer.accepted)
        return;
    m_filterIndex = answer.filterIndex;
    ViewerDocument &document = m_form.document();
    document.setKyvMode(false);
    if (const std::optional<QString> pattern = listPatternForFilter(answer.filterIndex))
        m_form.File1().setPattern(*pattern);
    // The file's own extension decides, whatever filter showed it.
    if (FileNames.GetFileExtention(answer.path).toLower() == QStringLiteral("kyv"))
        document.setKyvMode(true);
    if (!FileNames.FileExists(answer.path)) {
        MsgBox(QStringLiteral("File not found.Please, varify correct filename was given."), vbExclamation,
               QStringLiteral("Error"));
        return;
    }
    show(answer.path);
}

void OpenCommand::show(const QString &name)
{
    const QString previousStatus = m_form.StatusBar1().panelText(LoadPanel);
    try {
        m_form.openFile(name);
    } catch (const RuntimeError &error) {
        MsgBox(error.description(), vbCritical, QStringLiteral("Error"));
        if (m_shared.switches.AnimateGifSwitch == 1) {
            m_form.Timer3().setEnabled(false);
            m_form.surface().Cls();
        }
        m_form.StatusBar1().setPanelText(LoadPanel, previousStatus);
    }
}

} // namespace tervolo
