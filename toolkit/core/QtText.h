#pragma once

// Conversions between the toolkit's texts (UTF-8 std::string), file paths
// (bytes as the file system holds them) and Qt's strings. Toolkit-internal.
#include "toolkit/core/Strings.h"

#include <QFile>
#include <QString>

#include <string>

namespace tk {

// Bytes that are no UTF-8 (a file name's) show escaped, see shownText.
inline QString toQt(const std::string& text) {
    const std::string shown = shownText(text);
    return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
}
inline std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }
inline QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}
inline std::string pathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace tk
