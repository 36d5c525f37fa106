#pragma once

namespace tervolo {

class DesktopApplications;
class Form1;

// Sets the handlers of File > Properties and of Tools > Shell: Open, Edit
// and Open with.
void wireShellCommands(Form1 &form);

// The handlers, on the picture the main window shows.
void Mprop_Click(Form1 &form, const DesktopApplications &applications);
void Oass_Click(Form1 &form);
void MSedit_Click(Form1 &form);
void Oother_Click(Form1 &form, DesktopApplications &applications);

} // namespace tervolo
