#include "container/open_command.h"

#include "container/kyv_file_operations.h"
#include "core/file_name_manupulator.h"
#include "core/shared_state.h"
#include "libs/runtime/runtime_error.h"
#include "platform/forms/file_list_box.h"
#include "platform/picture/picture_formats.h"
#include "platform/prompts/prompt_service.h"
#include "viewer/document.h"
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

// Container mode follows the file, and a list of the other kind would leave
// the file out and have Refresh read the folder's files the wrong way.
QString listPatternForOpened(int filterIndex, bool container, const QString &current)
{
    QString chosen = listPatternForFilter(filterIndex).value_or(current);
    QString containers = QStringLiteral("*.") + containerExtension();
    const bool listsContainers = chosen.compare(containers, Qt::CaseInsensitive) == 0;
    if (container && !listsContainers)
        return containers;
    if (!container && listsContainers)
        return picturePattern();
    return chosen;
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
    const bool previousKyvMode = document.KyvMode();
    // The file's own extension decides, whatever filter showed it.
    document.setKyvMode(FileNames.GetFileExtention(answer.path).toLower() == QStringLiteral("kyv"));
    if (!FileNames.FileExists(answer.path)) {
        MsgBox(QStringLiteral("File not found.Please, varify correct filename was given."), vbExclamation,
               QStringLiteral("Error"));
        document.setKyvMode(previousKyvMode);
        return;
    }
    // The list takes the pattern with the file's folder, once the file is on
    // show: after a failure it still lists what it listed.
    const QString pattern = listPatternForOpened(answer.filterIndex, document.KyvMode(), m_form.File1().Pattern());
    if (!show(answer.path, pattern))
        document.setKyvMode(previousKyvMode);
}

bool OpenCommand::show(const QString &name, const QString &listPattern)
{
    const QString previousStatus = m_form.StatusBar1().panelText(LoadPanel);
    try {
        m_form.openFile(name, listPattern);
        return true;
    } catch (const RuntimeError &error) {
        // The decoding has told that the file is no container; that it is no
        // picture either is the same failure.
        const bool told = m_form.document().KyvMode() && error.number() == ErrInvalidPicture && !isKyvContainer(name);
        // The load is over: its "LOADING...." does not stand beside the message.
        m_form.StatusBar1().setPanelText(LoadPanel, previousStatus);
        if (!told)
            MsgBox(error.description(), vbCritical, QStringLiteral("Error"));
        return false;
    }
}

} // namespace tervolo
