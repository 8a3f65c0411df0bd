# Writes OUTPUT, a C++ source defining HtmlPages() (resources/dialog_templates.h), from the HTML files
# in PAGES ('|' between them), each named <resource id>-<what it shows>.html.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" pages "${PAGES}")
set(rows "")
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  if(NOT name MATCHES "^([0-9]+)-.*\\.html$")
    message(FATAL_ERROR "${page}: expected a name <id>-<what>.html")
  endif()
  set(id ${CMAKE_MATCH_1})
  file(READ ${page} content)
  string(FIND "${content}" ")bvhtml\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${page}: holds the literal's closing delimiter")
  endif()
  string(APPEND rows "    {${id}, R\"bvhtml(${content})bvhtml\"},\n")
endforeach()

file(WRITE ${OUTPUT} "// Generated from the module's HTML pages by cmake/generate_html_pages.cmake.
#include \"resources/dialog_templates.h\"

namespace {
const standin::HtmlResource kPages[] = {
${rows}};
} // namespace

std::span<const standin::HtmlResource> HtmlPages() {
    return kPages;
}
")
