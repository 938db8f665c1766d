/*
 * Tries numbered forms of name, counting from one, and returns the first that taken reports as
 * free.
 */
#include "workspace/UnusedName.h"

#include "toolkit/files/FileName.h"

std::string unusedName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    // The loop has no upper bound and ends only when taken returns false.
    for (int n = 1;; ++n) {
        const std::string numbered = tk::numberedName(name, n);
        if (!taken(numbered))
            return numbered;
    }
}
