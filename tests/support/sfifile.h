// Test support: road files written by hand (a header and keyword sections) and the lines of a file.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "roadfile/asciidoc.h"

namespace vnt_test {

struct SfiSection {
  const char* name;                // section name
  std::vector<std::string> lines;  // its body
};

// Writes an sfi document of data version 13 (and MARKET when market is given).
inline void WriteSfi(const std::string& path, const std::vector<SfiSection>& sections,
                     const char* market = nullptr) {
  AfDoc* doc = AfDocCreate(path.c_str());
  vAfDocSetType(doc, "sfi");
  vAfKeySet(doc, nullptr, "DATAVERSION", "13");
  if (market) vAfKeySet(doc, nullptr, "MARKET", market);
  std::vector<AfSect*> sects;
  for (const SfiSection& s : sections) sects.push_back(pAfSectAdd(doc, s.name, kAfKindText));
  boAfDocWriteHeader(doc);
  for (size_t i = 0; i < sections.size(); ++i)
    for (const std::string& l : sections[i].lines) boAfSectWriteLine(doc, sects[i], l.c_str());
  vAfDocClose(doc);
}

// The lines of a text (CR LF or LF ends), without their ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// How many lines of the text are exactly line.
inline int CountLine(const std::string& text, const std::string& line) {
  int n = 0;
  for (const std::string& l : Lines(text)) n += l == line;
  return n;
}

}  // namespace vnt_test
