#pragma once

#include "core/startup_switches.h"
#include "platform/fonts/font_configuration.h"
#include "platform/picture/picture_read_ahead.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace tervolo {

// What the program's windows share beyond their own state. The program object
// owns the one instance and hands it to each window that needs it.
struct SharedState {
    QString commandLine; // the arguments joined by blanks
    // The command line's picture, read ahead while the windows are built;
    // the first load takes it or lets it go.
    std::shared_ptr<PictureReadAhead> startPicture;
    // The font configuration, read while the first window is built; waited
    // for before the first window with text.
    std::shared_ptr<FontConfiguration> fontConfiguration;
    StartupSwitches switches;
    QString WinDir;          // the program's private folder, without a trailing "/"
    double DisplayScale = 0; // the factor of the last drawing of the picture
    qint16 KeepZoomOnce = 0; // the next list click loads even with the list hidden, keeping the zoom
    QString CurPassword;     // the container password last accepted
};

} // namespace tervolo
