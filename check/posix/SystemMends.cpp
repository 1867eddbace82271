// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/SystemMends.h"

namespace woordreeks {

std::string MendRights(const std::string& name, bool andWrite) {
    return std::string("make it readable for the user who runs the program: ") +
           (andWrite ? "chmod u+rw " : "chmod u+r ") + name;
}

std::string MendWritable(const std::string& name) {
    return "make it writable for the user who runs the program: chmod u+rw " + name +
           " (or move the folder off a read-only disk)";
}

std::string MendRecodeKey(const std::string& encoding) {
    return "iconv -f " + encoding + " -t WINDOWS-1252 key.txt > corword.txt";
}

std::string MendRecodeRecord() {
    return "iconv -f UTF-16 -t WINDOWS-1252 vketres.txt > record.txt && mv record.txt vketres.txt";
}

std::string MendLineBreak(const std::string& name) {
    return "printf '\\r\\n' >> " + name;
}

std::string MendRemoveLockFile(const std::string& lockName) {
    // In single quotes: the name holds a ~ and a #.
    return "rm '" + lockName + "' in the folder";
}

}  // namespace woordreeks
