// Loading a design model from JSON text into the reader's objects.
//
// The loader walks the JSON once, front to back, and fills each object from its keys by the field
// tables of KvDesignModel.h; unknown keys are skipped. It works over a small adapter so that it can
// run on either JSON parser the build offers: the fast one (simdjson's on-demand parser) when the
// build has it, and nlohmann-json always.
#pragma once

#include <string>
#include <string_view>

#include "KvDesignModel.h"

namespace KvDesignModel::detail {

enum class JsonParser {
  Fast,   // simdjson on-demand; falls back to Plain when the build lacks it
  Plain,  // nlohmann-json
};

// Whether the build has the fast parser.
bool HasFastParser();

// Reads a model from JSON text. error: 0, -3 (not JSON, wrong value type, not an object) or -4
// (not a design model, newer format version). Null on error.
CDesignModel* ParseModelText(std::string_view json, int& error, JsonParser parser = JsonParser::Fast);

// The deepest nesting of lists and objects in a JSON text (1 for "[]"), counted in one pass outside
// texts; a text cut off counts the levels it opened.
size_t NestingDepth(std::string_view json);

// The deepest nesting the fast parser takes; the plain one takes any.
inline constexpr size_t kFastParserMaxDepth = 1024;

// Why a text is no design model, in words: where it stops being JSON and what was expected there,
// the key path of a value of the wrong type, or what is wrong with its header. Empty when the text
// is a design model. error receives the plain parser's error for the text.
std::string TextFailureReason(std::string_view json, int& error);

}  // namespace KvDesignModel::detail
