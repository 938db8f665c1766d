#include "toolkit/files/FileName.h"

namespace tk {

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first bytes of text, at most maxBytes, ending at a character's end.
std::string headOf(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    while (end > 0 && isContinuationByte(text[end]))
        --end;
    return text.substr(0, end);
}

// Where the extension starts: at the last "." that is not the first byte.
std::size_t extensionStart(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

// stem + suffix + extension within maxBytes, the stem shortened first.
std::string fitted(const std::string& name, const std::string& suffix, std::size_t maxBytes) {
    const std::size_t dot = extensionStart(name);
    const std::string stem = name.substr(0, dot), extension = name.substr(dot);
    const std::size_t tail = suffix.size() + extension.size();
    if (tail >= maxBytes) // no room for a stem: the extension is cut as part of it
        return headOf(name, maxBytes - suffix.size()) + suffix;
    return headOf(stem, maxBytes - tail) + suffix + extension;
}

} // namespace

std::string nameWithin(const std::string& name, std::size_t maxBytes) {
    return name.size() <= maxBytes ? name : fitted(name, "", maxBytes);
}

std::string numberedName(const std::string& name, int number, std::size_t maxBytes) {
    return number <= 1 ? nameWithin(name, maxBytes) : fitted(name, " " + std::to_string(number), maxBytes);
}

} // namespace tk
