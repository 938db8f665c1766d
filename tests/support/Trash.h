#pragma once

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

// Whether the home trash ($XDG_DATA_HOME/Trash) holds the file that was at
// originalPath, whole: these very bytes in Trash/files, with the .trashinfo of
// the same name in Trash/info whose Path names the original.
testing::AssertionResult trashHolds(const std::string& originalPath, const QByteArray& bytes);
