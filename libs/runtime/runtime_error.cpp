/*
 * Maps the program's run-time error numbers to their texts and turns a failed system call's errno
 * into one of those numbers. RuntimeError carries a number and its text, and keeps a UTF-8 copy
 * for what().
 */
#include "libs/runtime/runtime_error.h"

#include <cerrno>

namespace tervolo {

QString errorDescription(int number)
{
    switch (number) {
    case ErrInvalidArgument: return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow: return QStringLiteral("Overflow");
    case ErrOutOfMemory: return QStringLiteral("Out of memory");
    case ErrDivisionByZero: return QStringLiteral("Division by zero");
    case ErrBadFileName: return QStringLiteral("Bad file name or number");
    case ErrFileNotFound: return QStringLiteral("File not found");
    case ErrDeviceIO: return QStringLiteral("Device I/O error");
    case ErrFileAlreadyExists: return QStringLiteral("File already exists");
    case ErrDiskFull: return QStringLiteral("Disk full");
    case ErrTooManyFiles: return QStringLiteral("Too many files");
    case ErrPermissionDenied: return QStringLiteral("Permission denied");
    case ErrDiskNotReady: return QStringLiteral("Disk not ready");
    case ErrPathFileAccess: return QStringLiteral("Path/File access error");
    case ErrPathNotFound: return QStringLiteral("Path not found");
    case ErrInvalidPropertyValue: return QStringLiteral("Invalid property value");
    case ErrInvalidPicture: return QStringLiteral("Invalid picture");
    case ErrPrinter: return QStringLiteral("Printer error");
    case ErrRequirePassword: return QStringLiteral("Require password");
    // Error 660 gets an empty description, not the generic text below.
    case ErrRegistry: return {};
    // Any number not listed above gets this generic text.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

int errorNumberFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrPermissionDenied;
    case EEXIST: return ErrFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case ENOMEM: return ErrOutOfMemory;
    case ENAMETOOLONG: return ErrBadFileName;
    case EIO: return ErrDeviceIO;
    case EMFILE:
    case ENFILE: return ErrTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ErrDiskNotReady;
    // Any errno not listed, such as EINVAL, falls back to 75, Path/File access error.
    default: return ErrPathFileAccess;
    }
}

int errorNumberOfWrite(int errnoValue)
{
    // Only ENOENT differs: when creating or writing, a missing name means a missing folder, so it
    // is 76 instead of 53.
    return errnoValue == ENOENT ? ErrPathNotFound : errorNumberFromErrno(errnoValue);
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, errorDescription(number)) {}

RuntimeError::RuntimeError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

} // namespace tervolo
