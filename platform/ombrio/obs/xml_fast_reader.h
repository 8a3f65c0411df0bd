// The reading of store files in one pass of libxml2's SAX parser, without a document tree: the files
// the store writes are taken at the speed of the parser.
#pragma once

#include "xml_file.h"

#include <string_view>

namespace obs {

// The contents of a well-formed store file of the shape the store writes, whose every check passes;
// false, with `contents` untouched, for anything else (an error, a comment, a document type
// declaration, a namespace, ...), which the thorough reading then judges and explains.
bool ReadStoreFileFast(std::string_view text, const Catalogue& catalogue, FileContents& contents);

} // namespace obs
