#pragma once

#include "platform/picture/picture_loader.h"

#include <QString>

#include <exception>
#include <thread>

namespace tervolo {

// A picture read and decoded on a thread of its own while the program builds
// its windows. The thread touches nothing but the file and the picture; the
// picture, or the error its load raised, is handed over to the thread that
// takes it.
class PictureReadAhead {
public:
    PictureReadAhead(const QString &path, const PictureRequest &request);
    // Waits for the thread when nobody took the picture.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead &) = delete;
    PictureReadAhead &operator=(const PictureReadAhead &) = delete;

    // The file, as an absolute path.
    const QString &path() const { return m_path; }
    // Waits until the picture is decoded and hands it over, once; throws the
    // RuntimeError of a load that failed.
    Picture take();

private:
    QString m_path;
    Picture m_picture;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace tervolo
