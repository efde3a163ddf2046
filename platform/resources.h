// Resource strings: the string table of the library, compiled in.
//
// Ids are the message numbers the library's code asks for (resources.cpp holds the texts, sorted by
// id); a missing id gives null.
#pragma once

namespace plat {

const char* FindResourceString(unsigned id);

}  // namespace plat
