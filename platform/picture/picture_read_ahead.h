#pragma once

#include "platform/picture/picture_loader.h"

#include <QString>

#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace tervolo {

// A picture read and decoded on a thread of its own while the program builds
// its windows. Started once the application exists; the thread takes only
// the loader's own roads and touches nothing but the file and the picture. A
// picture that needs an image plugin is read by the thread that takes it.
// The picture, or the error its load raised, is handed over to that thread.
class PictureReadAhead {
public:
    // `afterwards`, when given, runs on the thread once the picture is
    // decoded; taking the picture does not wait for it.
    PictureReadAhead(const QString &path, const PictureRequest &request, std::function<void()> afterwards = {});
    // Waits for the thread when nobody took the picture.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead &) = delete;
    PictureReadAhead &operator=(const PictureReadAhead &) = delete;

    // The file, as an absolute path.
    const QString &path() const { return m_path; }
    // Waits until the picture is decoded and hands it over, once (then the
    // empty picture); throws the RuntimeError of a load that failed.
    Picture take();

private:
    QString m_path;
    PictureRequest m_request;
    std::optional<Picture> m_picture;
    std::exception_ptr m_error;
    std::promise<void> m_decoded;
    std::future<void> m_taken;
    std::thread m_thread;
};

} // namespace tervolo
