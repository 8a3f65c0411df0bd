/*
 * Turns the library's fixed-buffer GUID text into a std::string.
 */
#include "guid_text.h"

#include <standin/guid_text.h>

std::string ombrio::GuidText(const GUID& g) {
    // Braces, 32 digits and four hyphens make 38, plus the NUL.
    char text[39];
    standin::WriteGuidText(g, text);
    return text;
}
