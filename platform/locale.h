// The user's number format: the decimal separator is a process setting, '.' unless set.
// Number parsing and printing elsewhere never depend on setlocale.
#pragma once

namespace plat {

char DecimalSeparator();
void SetDecimalSeparator(char sep);  // 0 restores the default '.'

}  // namespace plat
