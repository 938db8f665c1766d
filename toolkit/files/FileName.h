#pragma once

#include <cstddef>
#include <string>

namespace tk {

// The longest file name Linux file systems take, in bytes. A name within it
// in UTF-8 is also within the 255 UTF-16 units of FAT and exFAT.
constexpr std::size_t maxNameBytes = 255;

// The name cut to at most maxBytes, never inside a UTF-8 character: its stem
// is shortened and its extension (from the last ".") kept, unless the
// extension alone would not leave room for a stem.
std::string nameWithin(const std::string& name, std::size_t maxBytes = maxNameBytes);

// The name with a number before its extension, "IMG.jpg" and 2 giving
// "IMG 2.jpg", shortened to fit as nameWithin does; number 1 gives the name
// itself, shortened.
std::string numberedName(const std::string& name, int number, std::size_t maxBytes = maxNameBytes);

} // namespace tk
