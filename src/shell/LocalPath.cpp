/*
 * Converts paths through QFile's name encoding, as QString's own toStdString always yields UTF-8.
 */
#include "LocalPath.h"

#include <QFile>

std::string ToLocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocalPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
