#include "platform/picture/picture_read_ahead.h"

#include "libs/runtime/runtime_error.h"

#include <QFileInfo>

namespace tervolo {

PictureReadAhead::PictureReadAhead(const QString &path, const PictureRequest &request)
    : m_path(QFileInfo(path).absoluteFilePath())
{
    limitPictureReaders();
    m_thread = std::thread([this, request] {
        try {
            m_picture = LoadPicture(m_path, request);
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
    if (m_thread.joinable())
        m_thread.join();
    if (std::exception_ptr error = std::exchange(m_error, nullptr))
        std::rethrow_exception(error);
    return std::exchange(m_picture, Picture());
}

} // namespace tervolo
