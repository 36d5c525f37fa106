#pragma once

#include "core/startup_switches.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace tervolo {

class DesktopShortcut;

// The settings that the Options dialog shows and its OK applies.
struct OptionsSettings {
    StartupSwitches switches;
    int slideIntervalMs = 1000; // the interval of the main window's slide-show timer
    quint32 backColor = 0;      // 0x00BBGGRR: the main window's and its picture holder's back colour
};

// What OK does with the desktop shortcut.
enum class ShortcutAction { Keep, Create, Replace, Delete };

// Box ticked and no own shortcut: create. Ticked and an own shortcut that
// starts another program (or is unreadable): replace. Unticked and an own
// shortcut: delete. A launcher of the same name that the user made is never
// the shortcut (DesktopShortcut::path).
ShortcutAction shortcutAction(bool ticked, bool exists, bool pointsToProgram);

// The program that the desktop shortcut starts: the program folder's tervix.
QString shortcutProgram();

// The Options dialog (Form11) without its window.
//
// How the window uses it:
//   - load: OptionsModel model(current settings, the shortcut service); set
//     Check1..Check4 from startupScreen, controlLessFullScreen, animatedGif
//     and desktopShortcut, the slider (range 0..SliderMaximum) from slider,
//     Label1 from sliderLabel(), AniOPT(transition) ticked.
//   - changes: write the box, slider or option back into the model; the
//     slider's change event sets Label1 to sliderLabel() again.
//   - "Back colour..": after the rectangle's flight, chooseBackColor().
//   - OK: accept(settings, shortcut) with the running program's settings,
//     then give them to the program: the switches, the main window's and
//     Picture2's back colour (redraw with Select_sub when a picture is
//     shown), Timer1's interval (0 stops the slide show's ticks); unload.
//   - Cancel: unload; nothing changes.
class OptionsModel {
public:
    static constexpr int SliderMaximum = 10;
    // The captions of AniOPT(0) to AniOPT(5); the index is the AniMode value.
    static constexpr std::array<const char *, 6> transitionCaptions{"None",         "Wipe down",     "Wipe right",
                                                                    "Fly from top", "Fly from left", "Box out"};

    OptionsModel(const OptionsSettings &current, const DesktopShortcut &shortcut);

    bool startupScreen = false;         // Check1: StartupSwitch is not 1
    bool controlLessFullScreen = false; // Check2: ControlLessSwitch is 1
    bool animatedGif = false;           // Check3: AnimateGifSwitch is 1
    bool desktopShortcut = false;       // Check4: the program's own shortcut exists
    int slider = 0;                     // whole seconds, 0..SliderMaximum
    int transition = 0;                 // the ticked AniOPT, 0..5
    quint32 chosenBackColor = 0;        // ChosenBackColor

    // The slider's seconds for a timer interval: ms / 1000 made whole
    // (halves to even), kept within the slider's range.
    static int sliderForInterval(int milliseconds);
    // " 7 Second(s)": the number text of the value and " Second(s)".
    static QString sliderLabel(int seconds);
    QString sliderLabel() const { return sliderLabel(slider); }

    // Asks for a colour starting from chosenBackColor; Cancel keeps it.
    // True when a colour was chosen.
    bool chooseBackColor();

    // OK, in the dialog's order: the switches, the desktop shortcut, the
    // transition, the back colour, the slide interval (slider x 1000 ms).
    // A shortcut that cannot be written is reported ("Can't create shortcut")
    // and OK goes on; one that cannot be deleted is reported with its cause
    // and ends OK there, the settings before it staying applied. Returns
    // false when OK ended early.
    bool accept(OptionsSettings &settings, DesktopShortcut &shortcut, const QString &program = shortcutProgram()) const;
};

} // namespace tervolo
