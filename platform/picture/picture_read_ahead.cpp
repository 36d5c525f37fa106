/*
 * Starts a thread in the constructor that decodes the file on the loader's own roads and stores
 * either the picture or the error it caught, then fulfils a promise. take() waits on that
 * promise's future and hands the result over once.
 */
#include "platform/picture/picture_read_ahead.h"

#include "libs/runtime/runtime_error.h"

#include <QFileInfo>

namespace tervolo {

PictureReadAhead::PictureReadAhead(const QString &path, const PictureRequest &request, std::function<void()> afterwards)
    : m_path(QFileInfo(path).absoluteFilePath()), m_request(request), m_taken(m_decoded.get_future())
{
    m_thread = std::thread([this, afterwards = std::move(afterwards)] {
        try {
            m_picture = LoadPicture(m_path, m_request, LoadRoads::OwnOnly);
        } catch (...) {
            m_error = std::current_exception();
        }
        m_decoded.set_value();
        if (afterwards)
            afterwards();
    });
}

PictureReadAhead::~PictureReadAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

Picture PictureReadAhead::take()
{
    if (!m_taken.valid())
        return Picture();
    // A future can be read only once; afterwards valid() is false, so a second take() returns the
    // empty picture.
    m_taken.get();
    if (std::exception_ptr error = std::exchange(m_error, nullptr))
        std::rethrow_exception(error);
    if (std::optional<Picture> picture = std::exchange(m_picture, std::nullopt))
        return *std::move(picture);
    // Left for an image plugin.
    return LoadPicture(m_path, m_request);
}

} // namespace tervolo
