// Element data: the integer id that the road model keeps in the first 32-bit word of the data block of
// a host line element, and its marker text.
//
// The road file reads the word from and writes it to the element's field text; the cross-section
// builder takes it as the code of the section point made from the element. Only the first word is
// read or changed. An element without a data block (the host gives none, as for a null element) reads
// as 0 and ignores changes: getters give 0 or false, setters null.
//
// The marker of a value is "[D]" for 1 and the empty text for every other value.
#pragma once

#include <cstdint>
#include <string>

#include "vx2gr.h"

// Stores the value; the data block, or null (nothing stored).
void* pSfElmDataSetValue(const GrLine* line, const GrElm* elm, int32_t value);
int32_t iSfElmDataGetValue(const GrLine* line, const GrElm* elm);  // 0 without a block
bool boSfElmDataIsSet(const GrLine* line, const GrElm* elm);       // the word is not 0
bool boSfElmDataEquals(const GrLine* line, const GrElm* elm, int32_t value);
void* pSfElmDataClear(const GrLine* line, const GrElm* elm);  // the word := 0
// Clears the word when it equals the value, else stores the value.
void* pSfElmDataToggle(const GrLine* line, const GrElm* elm, int32_t value);
// Stores the value when on, else clears the word.
void* pSfElmDataSetOrClear(const GrLine* line, const GrElm* elm, int32_t value, bool on);

// The marker copied into a buffer of size bytes (cut to fit, always terminated); returns the buffer.
char* sSfElmDataMark(int32_t value, char* buffer, int size);
char* sSfElmDataMarkOf(const GrLine* line, const GrElm* elm, char* buffer, int size);
std::string SfElmDataMarkString(int32_t value);
std::string SfElmDataMarkString(const GrLine* line, const GrElm* elm);
