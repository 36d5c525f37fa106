/*
 * Converts the running settings into the Options dialog's values and back. The constructor reads
 * the switches, the timer interval, the back colour and whether the program's own desktop shortcut
 * exists. accept writes the switches, the shortcut, the transition, the colour and the interval in
 * that order, and stops after a failed shortcut deletion. shortcutAction chooses the shortcut step
 * from the box, the file's presence and its target.
 */
#include "filetools/options_model.h"

#include "libs/runtime/numbers.h"
#include "libs/settings/folders.h"
#include "platform/prompts/prompt_service.h"
#include "platform/shell/desktop_shortcut.h"

#include <QFileInfo>

#include <algorithm>

namespace tervolo {
namespace {

bool shortcutExists(const DesktopShortcut &shortcut)
{
    const QString path = shortcut.path();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A broken symbolic link fails exists but still counts here, so an unticked box can delete it
    // and a ticked one can replace it.
    return info.exists() || info.isSymLink();
}

// The profile may hold any number; every one outside 0..4 is Box out.
int transitionForAniMode(int aniMode) { return aniMode < 0 || aniMode > 4 ? 5 : aniMode; }

} // namespace

ShortcutAction shortcutAction(bool ticked, bool exists, bool pointsToProgram)
{
    // Unticked with no shortcut gives Keep, so nothing on the desktop is touched.
    if (!ticked)
        return exists ? ShortcutAction::Delete : ShortcutAction::Keep;
    if (!exists)
        return ShortcutAction::Create;
    return pointsToProgram ? ShortcutAction::Keep : ShortcutAction::Replace;
}

QString shortcutProgram() { return programFolder() + QStringLiteral("/tervix"); }

// Any StartupSwitch other than 1 ticks the startup box, while accept only ever writes back 0 or 1.
OptionsModel::OptionsModel(const OptionsSettings &current, const DesktopShortcut &shortcut)
    : startupScreen(current.switches.StartupSwitch != 1),
      controlLessFullScreen(current.switches.ControlLessSwitch == 1),
      animatedGif(current.switches.AnimateGifSwitch == 1), desktopShortcut(shortcutExists(shortcut)),
      slider(sliderForInterval(current.slideIntervalMs)), transition(transitionForAniMode(current.switches.AniMode)),
      chosenBackColor(current.backColor)
{
}

// With halves rounded to even, 2500 ms gives 2 seconds; 15000 ms gives 15, which shows as 10.
int OptionsModel::sliderForInterval(int milliseconds)
{
    // A hand-edited interval beyond the slider's end shows at its end rather
    // than making the dialog fail to open.
    return int(std::clamp<qint64>(wholeNumber(milliseconds / 1000.0), 0, SliderMaximum));
}

QString OptionsModel::sliderLabel(int seconds) { return numberText(seconds) + QStringLiteral(" Second(s)"); }

bool OptionsModel::chooseBackColor()
{
    const std::optional<QColor> chosen = prompts().chooseColor(nullptr, colorFromNumber(chosenBackColor), QString());
    // A cancelled chooser returns nullopt and leaves chosenBackColor as it was.
    if (!chosen)
        return false;
    chosenBackColor = colorNumber(*chosen);
    return true;
}

bool OptionsModel::accept(OptionsSettings &settings, DesktopShortcut &shortcut, const QString &program) const
{
    settings.switches.StartupSwitch = startupScreen ? 0 : 1;
    settings.switches.ControlLessSwitch = controlLessFullScreen ? 1 : 0;
    settings.switches.AnimateGifSwitch = animatedGif ? 1 : 0;

    const bool exists = shortcutExists(shortcut);
    // pointsTo is asked only when the shortcut exists, so a missing file is never read.
    const ShortcutAction action = shortcutAction(desktopShortcut, exists, exists && shortcut.pointsTo(program));
    if (action == ShortcutAction::Create || action == ShortcutAction::Replace) {
        if (!shortcut.create(program).ok)
            MsgBox(QStringLiteral("Can't create shortcut"), vbCritical, QStringLiteral("Error on creating shortcut"));
    } else if (action == ShortcutAction::Delete) {
        const ShortcutResult removed = shortcut.remove();
        if (!removed.ok) {
            MsgBox(removed.error);
            return false;
        }
    }

    // Clamped again because the fields are public and may be outside their ranges; a slider of 7
    // gives 7000 ms.
    settings.switches.AniMode = qint16(std::clamp(transition, 0, 5));
    settings.backColor = chosenBackColor;
    settings.slideIntervalMs = std::clamp(slider, 0, SliderMaximum) * 1000;
    return true;
}

} // namespace tervolo
