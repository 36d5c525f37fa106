#pragma once

#include <QString>

#include <exception>

namespace tervolo {

// The error numbers that the program's handlers branch on, with the runtime's
// own descriptions; 9990 and 660 are raised by the program itself.
enum ErrorNumber : int {
    ErrInvalidArgument = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrDivisionByZero = 11,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrDeviceIO = 57,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidPropertyValue = 380,
    ErrInvalidPicture = 481,
    ErrPrinter = 482,
    ErrRegistry = 660,
    ErrRequirePassword = 9990,
};

QString errorDescription(int number);
// The run-time error of a failed system call, by its errno.
int errorNumberFromErrno(int errnoValue);
// The same for a call that creates or writes a file: a name that is not
// there is then its folder, "Path not found".
int errorNumberOfWrite(int errnoValue);

// A run-time error carried from the failing statement to the handler that
// reports it, as the program's error roads expect.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(int number);
    RuntimeError(int number, QString description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace tervolo
