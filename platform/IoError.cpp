#include "platform/IoError.h"

#include <cerrno>

namespace woordreeks {

IoError::IoError(int code) : std::runtime_error(MessageFor(code)), code_(code) {}

std::string IoError::MessageFor(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(code);
    }
}

IoError IoError::FromErrno(int errnum) {
    switch (errnum) {
        case ENOENT:
            return IoError(2);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return IoError(3);
        case EMFILE:
        case ENFILE:
            return IoError(4);
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return IoError(5);
        case ENOSPC:
        case EDQUOT:
            return IoError(112);
        case EIO:
            return IoError(1117);
        default:
            return IoError(errnum);
    }
}

}  // namespace woordreeks
