#pragma once

#include <string>

namespace sprite {

// The editor's key table (editor/editor_keys.h) written out for the places that list its
// keys, so that each lists every key and says of it what the table says. The keys of the
// editor's help lines are one group, the mouse and the added keys the other.
enum class KeyGroup { HelpLines, Added };

// The lines of --help: two blanks, the keys, and what they do, wrapped at 80 columns.
std::string keyListForHelp(KeyGroup group);
// The rows of a Markdown table ("| keys | what they do |"), for the README.
std::string keyListForMarkdown(KeyGroup group);
// Tagged paragraphs of a manual page (.TP), for the man page.
std::string keyListForManual(KeyGroup group);
// Rows of an HTML table, for the web page.
std::string keyListForHtml(KeyGroup group);

} // namespace sprite
