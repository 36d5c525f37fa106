#include "platform/picture/picture_read_ahead.h"

#include "libs/runtime/runtime_error.h"

#include <QFileInfo>

namespace tervolo {

PictureReadAhead::PictureReadAhead(const QString &path, const PictureRequest &request)
    : m_path(QFileInfo(path).absoluteFilePath()), m_request(request)
{
    m_thread = std::thread([this] {
        try {
            m_picture = LoadPicture(m_path, m_request, LoadRoads::OwnOnly);
        } catch (...) {
            m_error = std::current_exception();
        }
    });
}

PictureReadAhead::~PictureReadAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

Picture PictureReadAhead::take()
{
    if (!m_thread.joinable())
        return Picture();
    m_thread.join();
    if (std::exception_ptr error = std::exchange(m_error, nullptr))
        std::rethrow_exception(error);
    if (std::optional<Picture> picture = std::exchange(m_picture, std::nullopt))
        return *std::move(picture);
    // Left for an image plugin.
    return LoadPicture(m_path, m_request);
}

} // namespace tervolo
