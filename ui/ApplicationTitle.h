#pragma once

#include <QString>

// The application title for a program file: the directory dropped, the name
// cut before its first ".", every character after the first in lower case.
QString ApplicationTitleFor(const QString& programPath);
