#pragma once

#include "platform/shell/removable_drives.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tervolo {

class Form1;
class Form19;

// The Tools menu's De-compression command: opens the File Decompression
// window, created on first use and kept.
class DecompressionCommand : public QObject {
    Q_OBJECT
public:
    DecompressionCommand(Form1 &form, std::unique_ptr<Drives> drives);
    ~DecompressionCommand() override;

    void Mdcom_Click();
    Form19 &window();

private:
    Form1 &m_form;
    std::unique_ptr<Drives> m_drives;
    QPointer<Form19> m_form19;
};

// Gives the command its handler; `drives` are the system's mounts when null.
DecompressionCommand &wireDecompressionCommand(Form1 &form, std::unique_ptr<Drives> drives = nullptr);

} // namespace tervolo
