// The catalogue of known road-parameter numbers: which surface part code and which kind (width, slope
// or other) each coded parameter number belongs to, and the pavement class of the thickness numbers.
//
// Invariants: one process-wide table of 165 rows in a fixed order (width then slope of each surface
// from 0.01 to 7.08, the extra numbers after their surfaces, then the pavement and special numbers),
// made once on first use and never changed; a lookup takes the first row of the number.
#pragma once

#include <cstdint>
#include <span>

// One row of the catalogue.
struct SfXsParamNumber {
  double code;     // surface part code a.bb as a number (1.01 for 1.01); 0.0 when the row has no surface
  int32_t cls;     // class: 0 surfaces, 50 to 72 pavement layers, others for the special numbers
  int32_t number;  // parameter number
  int32_t kind;    // 2 width, 1 slope, 4 other
};

// Class and code value of a catalogued number.
struct SfXsParamClassCode {
  int32_t cls;  // class; -2 when the number is not catalogued
  double code;  // code value; 0.0 when the number is not catalogued
};

// Makes the catalogue ready; it is made once per process, whichever thread asks first.
void vSfXsParamNumbersFill();
// The rows in their order.
std::span<const SfXsParamNumber> SfXsParamNumbersRows();
// Class and code value of the number; (-2, 0.0) when it is not catalogued.
SfXsParamClassCode SfXsParamNumberFind(int32_t number);
// Kind of the number; 0 when it is not catalogued.
int iSfXsParamNumberGetKind(int32_t number);
