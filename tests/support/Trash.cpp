/*
 * Checks whether a file went whole into the freedesktop home trash. trashHolds reads each
 * .trashinfo in Trash/info and keeps those whose first line is the header and whose Path,
 * percent-decoded, equals the absolute original path. For each of these it compares the file of
 * the same name in Trash/files byte for byte with the expected bytes. Each near miss is gathered
 * into the failure message, for example an info without its file or a file of another size.
 */
#include "tests/support/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // An unreadable or missing file reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The original path a .trashinfo names, as bytes; empty when it names none.
QByteArray originalNamedBy(const QString& infoPath) {
    const QList<QByteArray> lines = contentOf(infoPath).split('\n');
    if (lines.isEmpty() || lines[0].trimmed() != "[Trash Info]")
        return {};
    for (const QByteArray& line : lines)
        if (line.startsWith("Path="))
            return QByteArray::fromPercentEncoding(line.mid(5).trimmed());
    return {};
}

} // namespace

testing::AssertionResult trashHolds(const std::string& originalPath, const QByteArray& bytes) {
    // The default is used only when XDG_DATA_HOME is unset.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
    const QDir trash(dataHome + "/Trash");
    // A relative originalPath is made absolute first, because Path values compare as absolute
    // bytes.
    const QByteArray original = QFile::encodeName(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(originalPath))).absoluteFilePath());
    std::string found;
    for (const QFileInfo& info :
         QDir(trash.filePath("info")).entryInfoList({"*.trashinfo"}, QDir::Files | QDir::Hidden)) {
        if (originalNamedBy(info.filePath()) != original)
            continue;
        // "a.jpg.trashinfo" gives "a.jpg", the name the trashed file has in Trash/files.
        const QString name = info.fileName().chopped(int(std::strlen(".trashinfo")));
        const QString file = trash.filePath("files/" + name);
        if (!QFileInfo::exists(file)) {
            found += " " + info.fileName().toStdString() + " without its file;";
            continue;
        }
        const QByteArray content = contentOf(file);
        if (content == bytes)
            return testing::AssertionSuccess();
        found += " " + name.toStdString() + " of " + std::to_string(content.size()) + " bytes;";
    }
    return testing::AssertionFailure()
           << "the trash in " << trash.path().toStdString() << " holds no " << bytes.size() << " bytes from "
           << originalPath << ":" << (found.empty() ? " nothing trashed from there" : found);
}
