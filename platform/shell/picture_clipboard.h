#pragma once

class QImage;

namespace tervolo {

// The clipboard as the copy command uses it, behind an interface that window
// tests replace.
class PictureClipboard {
public:
    virtual ~PictureClipboard();
    // Replaces the clipboard's content with the picture; false when there is
    // no picture or no clipboard.
    virtual bool putImage(const QImage &image) = 0;
};

class SystemClipboard : public PictureClipboard {
public:
    bool putImage(const QImage &image) override;
};

} // namespace tervolo
