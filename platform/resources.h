// Resource strings: the string table of the library, compiled in.
//
// Ids are those of the original string table; a missing id gives null.
#pragma once

namespace plat {

const char* FindResourceString(unsigned id);

}  // namespace plat
