#include "ApplicationTitle.h"

QString ApplicationTitleFor(const QString& programPath) {
    return programPath;
}
