#pragma once

#include <optional>
#include <string>

// The freedesktop trash: the home trash ($XDG_DATA_HOME/Trash) for files on
// its disk, and on any other disk the trash at the top of that disk
// ($topdir/.Trash/$uid where the administrator made $topdir/.Trash, else
// $topdir/.Trash-$uid). Each trashed file gets its info file, written first,
// which records the path it had, spelt as its folder lists it, so that it can
// be put back under its own name. It never hangs: names are shortened to fit
// and a bounded number of them tried.
namespace tk::trash {

// Moves the file or folder at path into the trash of its disk; the path it
// now has there, or nothing when no trash could take it (it then stays).
std::optional<std::string> moveToTrash(const std::string& path);

} // namespace tk::trash
